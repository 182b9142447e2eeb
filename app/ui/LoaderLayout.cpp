/*
 * Builds the loader screen from Parts and returns its view with the spinner already linked, so the
 * caller has nothing left to wire.
 */
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LoaderUI.h"
#include "ui/Parts.h"

LoaderUI& LoaderUI::Build(platform::Object& parent) {
    platform::Object& screen = Parts::Screen(parent, "LoaderUI");
    auto& view = screen.AddComponent<LoaderUI>();
    Parts::Title(screen, "Загрузка");
    auto& spinner = Parts::Icon(screen, "loaderImage", "spinner", Theme::kPrimary);
    Parts::Rect(spinner).SetFixed({0.5f, 0.5f}, {0, -20}, {56, 56});
    auto& label = Parts::Label(screen, "loaderText", "Загрузка…", Parts::kCentred);
    Parts::Rect(label).SetFixed({0.5f, 0.5f}, {0, 36}, {240, 24});
    // LoaderUI::OnFixedTick turns whatever is stored here; without this link the spinner would
    // stay still.
    view.loaderImage = &Parts::Rect(spinner);
    return view;
}
