/*
 * Builds the section screen's element tree and leaves pointers to its parts in the view's members,
 * through which they are reached once the tree stands. Build adds the SectionUI component before
 * the rest, because both helpers write into it, then puts a header above a scrolled list. The
 * section's texts start empty here.
 */
#include "content/CatalogueLook.h"
#include "content/SectionUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/Parts.h"
#include "ui/ScreenTitle.h"

using platform::Object;

namespace {

// Lays a strip across the top whose back button takes the full width but for 64 units on the
// right. The view button is a child of the header, not of the back button, so it is a tap target
// of its own.
void BuildHeader(Object& screen, SectionUI& view) {
    Object& header = Parts::Node(screen, "sectionHead");
    Parts::Rect(header).SetTopStretch({}, CatalogueLook::kHeaderHeight);

    platform::Button& back = Parts::TapArea(header, "prevStateButton");
    Parts::Rect(back).SetStretch({.right = 64});
    platform::Image& arrow = Parts::Icon(back.GetObject(), "backIcon", "back", Theme::kAccent);
    Parts::Rect(arrow).SetFixed({0, 0.5f}, {CatalogueLook::kScreenPadding, 0}, {22, 22});
    // A long section title takes two lines beside the arrow, then ends with "…".
    platform::Text& label = Parts::KeepInBox(Parts::Label(
        back.GetObject(), "backButtonText", "",
        {20, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold}));
    Parts::Rect(label).SetStretch({.left = 46, .top = 4, .bottom = 4});
    view.sectionHead.prevStateButton = &back;
    view.sectionHead.backButtonText = &label;
    view.viewContainer.viewButton = &CatalogueLook::ViewButton(header);
}

// A card with the play button, the section title and its lesson count.
void BuildVideoBlock(Object& content, SectionUI& view) {
    Object& block = Parts::Node(content, "sectionVideo");
    Parts::FixHeight(block, 104);
    Object& card = Parts::Panel(block, "videoCard", Theme::kCard, Theme::kCardRadius);
    Parts::Rect(card).SetStretch(platform::Insets::Symmetric(CatalogueLook::kScreenPadding, 8));

    platform::Button& play = Parts::TapArea(card, "videoButton");
    Object& disc = Parts::Panel(play.GetObject(), "playDisc", Theme::kPrimary, 28);
    // The disc's corner radius of 28 is half its side of 56, which makes it round. It spans 16 to
    // 72 from the card's left edge, so the texts, starting at 88, keep a gap of 16.
    Parts::Rect(disc).SetFixed({0, 0.5f}, {16, 0}, {56, 56});
    platform::Image& icon = Parts::Icon(disc, "playIcon", "play", Theme::kWhite);
    Parts::Rect(icon).SetFixed({0.5f, 0.5f}, {0, 0}, {56, 56});

    // The texts beside the disc, one under the other.
    Object& texts = Parts::Node(card, "videoTexts");
    Parts::Rect(texts).SetStretch({.left = 88, .right = 16, .top = 16, .bottom = 12});
    Parts::Column(texts, 6);
    platform::Text& title =
        Parts::KeepInBox(Parts::Label(texts, "videoTitle", "", Parts::kEntryTitle));
    // With a fixed height the count line below stays in place whether the title is empty, short or
    // two lines long.
    Parts::FixHeight(title, 44);
    platform::Text& count = Parts::Label(texts, "countText", "", Parts::kEntryNote);
    count.SetWrap(false);
    Parts::FixHeight(count, 18);

    view.sectionVideo.videoButton = &play;
    view.sectionVideo.videoTitle = &title;
    view.sectionVideo.countText = &count;
}

}  // namespace

SectionUI& SectionUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "SectionUI");
    auto& view = screen.AddComponent<SectionUI>();
    view.title = &Parts::Title(screen, kTitle);
    BuildHeader(screen, view);

    // PagedList is given the view's scrollRect and scrolledObj to fill, so it has to run before
    // the scroll handler is bound to scrollRect below.
    Object& list =
        Parts::PagedList(screen, CatalogueLook::kHeaderHeight, view.scrollRect, view.scrolledObj);
    // The video block comes first in the list, above the loader and the entries.
    BuildVideoBlock(list, view);
    CatalogueLook::EntryLayouts(list, view.viewContainer);
    Bind(view.scrollRect, &platform::ScrollRect::onValueChanged, view,
         &SectionUI::HANDLER_OnScroll);
    return view;
}
