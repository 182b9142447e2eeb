#include "content/CatalogueLook.h"
#include "content/SectionUI.h"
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

namespace {

void BuildHeader(Object& screen, SectionUI& view) {
    Object& header = UiFactory::Node(screen, "sectionHead");
    LayoutTools::Rect(header).SetTopStretch({}, CatalogueLook::kHeaderHeight);

    platform::Button& back = UiFactory::TapArea(header, "prevStateButton");
    LayoutTools::Rect(back).SetStretch({.right = 64});
    platform::Image& arrow = UiFactory::Icon(back.GetObject(), "backIcon", "back", Theme::kAccent);
    arrow.raycastTarget = false;
    LayoutTools::Rect(arrow).SetFixed({0, 0.5f}, {CatalogueLook::kScreenPadding, 0}, {22, 22});
    platform::Text& label =
        UiFactory::Label(back.GetObject(), "backButtonText", "", 20, Theme::kTitle,
                         platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold);
    label.wrap = false;
    LayoutTools::Rect(label).SetStretch({.left = 46});
    view.sectionHead.prevStateButton = &back;
    view.sectionHead.backButtonText = &label;

    platform::Button& viewButton =
        UiFactory::IconButton(header, "viewButton", "view_grid", Theme::kAccent);
    LayoutTools::Rect(viewButton)
        .SetFixed({1, 0.5f}, {-CatalogueLook::kScreenPadding, 0}, {32, 32});
    view.viewContainer.viewButton = viewButton.GetObject().GetComponent<platform::Image>();
}

// A card with the play button, the section title and its lesson count.
void BuildVideoBlock(Object& content, SectionUI& view) {
    Object& block = UiFactory::Node(content, "sectionVideo");
    LayoutTools::PreferHeight(block, 104);
    Object& card = UiFactory::Panel(block, "videoCard", Theme::kCard, Theme::kCardRadius);
    LayoutTools::Rect(card).SetStretch(
        platform::Insets::Symmetric(CatalogueLook::kScreenPadding, 8));

    platform::Button& play = UiFactory::TapArea(card, "videoButton");
    Object& disc = UiFactory::Panel(play.GetObject(), "playDisc", Theme::kPrimary, 28);
    disc.GetComponent<platform::Image>()->raycastTarget = false;
    LayoutTools::Rect(disc).SetFixed({0, 0.5f}, {16, 0}, {56, 56});
    platform::Image& icon = UiFactory::Icon(disc, "playIcon", "play", Theme::kWhite);
    icon.raycastTarget = false;
    LayoutTools::Rect(icon).SetFixed({0.5f, 0.5f}, {0, 0}, {56, 56});

    platform::Text& title =
        UiFactory::Label(card, "videoTitle", "", Theme::kBodySize, Theme::kTitle,
                         platform::TextAlignment::UpperLeft, platform::FontStyle::Bold);
    LayoutTools::Rect(title).SetStretch({.left = 88, .right = 16, .top = 16, .bottom = 36});
    platform::Text& count = UiFactory::Label(card, "countText", "", Theme::kSmallSize,
                                             Theme::kMuted, platform::TextAlignment::UpperLeft);
    count.wrap = false;
    LayoutTools::Rect(count).SetStretch({.left = 88, .right = 16, .top = 58, .bottom = 12});

    view.sectionVideo.videoButton = &play;
    view.sectionVideo.videoTitle = &title;
    view.sectionVideo.countText = &count;
}

}  // namespace

SectionUI& SectionUI::Build(Object& parent) {
    Object& screen = UiFactory::Panel(parent, "SectionUI", Theme::kBackground);
    auto& view = screen.AddComponent<SectionUI>();
    BuildHeader(screen, view);

    Object* content = nullptr;
    platform::ScrollRect& scroll = UiFactory::ScrollView(screen, "scrollRect", content);
    LayoutTools::Rect(scroll).SetStretch({.top = CatalogueLook::kHeaderHeight});
    content->SetName("scrolledObj");
    content->GetComponent<platform::VerticalLayoutGroup>()->padding.bottom =
        CatalogueLook::kBottomRoom;

    BuildVideoBlock(*content, view);
    CatalogueLook::EntryLayouts(*content, view.viewContainer);

    view.scrollRect = &scroll;
    view.scrolledObj = content->GetComponent<platform::RectTransform>();

    scroll.onValueChanged.AddListener([weak = platform::Weak<SectionUI>(&view)](platform::Vec2 p) {
        if (SectionUI* section = weak.Get()) {
            section->HANDLER_OnScroll(p);
        }
    });
    return view;
}
