#include "content/CatalogueLook.h"
#include "content/HomeUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/LayoutTools.h"
#include "ui/Loader.h"
#include "ui/Theme.h"

using platform::Object;
using platform::UiFactory;

HomeUI& HomeUI::Build(Object& parent) {
    Object& screen = UiFactory::Panel(parent, "HomeUI", Theme::kBackground);
    auto& view = screen.AddComponent<HomeUI>();

    Object& header = UiFactory::Node(screen, "header");
    LayoutTools::Rect(header).SetTopStretch({}, CatalogueLook::kHeaderHeight);
    platform::Text& title =
        UiFactory::Label(header, "titleText", kTitle, Theme::kTitleSize, Theme::kTitle,
                         platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold);
    LayoutTools::Rect(title).SetStretch({.left = CatalogueLook::kScreenPadding, .right = 64});
    platform::Button& viewButton =
        UiFactory::IconButton(header, "viewButton", "view_grid", Theme::kAccent);
    LayoutTools::Rect(viewButton)
        .SetFixed({1, 0.5f}, {-CatalogueLook::kScreenPadding, 0}, {32, 32});

    Object* content = nullptr;
    platform::ScrollRect& scroll = UiFactory::ScrollView(screen, "scrollRect", content);
    LayoutTools::Rect(scroll).SetStretch({.top = CatalogueLook::kHeaderHeight});
    content->SetName("scrolledObj");
    content->GetComponent<platform::VerticalLayoutGroup>()->padding.bottom =
        CatalogueLook::kBottomRoom;

    CatalogueLook::EntryLayouts(*content, view.viewContainer);

    view.scrollRect = &scroll;
    view.scrolledObj = content->GetComponent<platform::RectTransform>();
    view.viewContainer.viewButton = viewButton.GetObject().GetComponent<platform::Image>();

    scroll.onValueChanged.AddListener([weak = platform::Weak<HomeUI>(&view)](platform::Vec2 p) {
        if (HomeUI* home = weak.Get()) {
            home->HANDLER_OnScroll(p);
        }
    });
    return view;
}
