#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/LayoutTools.h"
#include "ui/LoaderUI.h"
#include "ui/Theme.h"

LoaderUI& LoaderUI::Build(platform::Object& parent) {
    platform::Object& screen = platform::UiFactory::Panel(parent, "LoaderUI", Theme::kBackground);
    auto& view = screen.AddComponent<LoaderUI>();
    auto& spinner = platform::UiFactory::Icon(screen, "loaderImage", "spinner", Theme::kPrimary);
    LayoutTools::Rect(spinner).SetFixed({0.5f, 0.5f}, {0, -20}, {56, 56});
    LayoutTools::Rect(spinner).pivot = {0.5f, 0.5f};
    auto& label = platform::UiFactory::Label(screen, "loaderText", "Загрузка…", Theme::kBodySize,
                                             Theme::kBody, platform::TextAlignment::MiddleCenter);
    LayoutTools::Rect(label).SetFixed({0.5f, 0.5f}, {0, 36}, {240, 24});
    view.loaderImage = &LayoutTools::Rect(spinner);
    return view;
}
