#include "games/BaldaUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Parts.h"

using platform::Object;

BaldaUI& BaldaUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "BaldaUI");
    Parts::Title(screen, BaldaUI::kTitle);
    auto& view = screen.AddComponent<BaldaUI>();

    Object& header = Parts::Node(screen, "head");
    Parts::Rect(header).SetTopStretch({}, 64);
    platform::Button& back = Parts::TapArea(header, "prevStateButton");
    Parts::Rect(back).SetStretch({.right = 16});
    platform::Image& arrow = Parts::Icon(back.GetObject(), "backIcon", "back", Theme::kAccent);
    Parts::Rect(arrow).SetFixed({0, 0.5f}, {16, 0}, {22, 22});
    platform::Text& title = Parts::Label(
        back.GetObject(), "titleText", kTitle,
        {20, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    title.wrap = false;
    Parts::Rect(title).SetStretch({.left = 46});
    view.prevStateButton = &back;
    view.titleText = &title;
    return view;
}
