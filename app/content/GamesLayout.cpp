/*
 * Builds the node tree of the games screen and hands its parts to GamesUI, which fills them once a
 * lesson is known. Build adds the GamesUI component first, because the header and video panel
 * builders store their parts in it. The list column is filled from top to bottom: video card,
 * entry layouts, empty note. Titles start blank and get their text in GamesInit.
 */
#include "content/CatalogueLook.h"
#include "content/GamesUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/Parts.h"

using platform::Object;

namespace {

void BuildHeader(Object& screen, GamesUI& view) {
    Object& header = Parts::Node(screen, "gamesHead");
    Parts::Rect(header).SetTopStretch({}, CatalogueLook::kHeaderHeight);

    platform::Button& back = Parts::TapArea(header, "prevStateButton");
    Parts::Rect(back).SetStretch({.right = CatalogueLook::kScreenPadding});
    platform::Image& arrow = Parts::Icon(back.GetObject(), "backIcon", "back", Theme::kAccent);
    Parts::Rect(arrow).SetFixed({0, 0.5f}, {CatalogueLook::kScreenPadding, 0}, {22, 22});
    platform::Text& label = Parts::Label(
        back.GetObject(), "backButtonText", "",
        {20, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    label.SetWrap(false);
    label.SetWordOverflow(platform::WordOverflow::Ellipsis);
    // The inset clears the arrow, so kScreenPadding plus the arrow's width of 22 must stay below
    // 46.
    Parts::Rect(label).SetStretch({.left = 46});
    view.gamesHead.prevStateButton = &back;
    view.gamesHead.backButtonText = &label;
}

// A card leading back to the lesson's video: a play disc beside the lesson's title.
void BuildVideoPanel(Object& content, GamesUI& view) {
    Object& block = Parts::Node(content, "videoBlock");
    Parts::FixHeight(block, 96);
    Object& card = Parts::Panel(block, "videoCard", Theme::kCard, Theme::kCardRadius);
    Parts::Rect(card).SetStretch(platform::Insets::Symmetric(CatalogueLook::kScreenPadding, 8));

    platform::Button& panel = Parts::TapArea(card, "videoPanel");
    // The corner radius of 26 is half the side of 52 set below, which turns the square panel into
    // a circle.
    Object& disc = Parts::Panel(panel.GetObject(), "playDisc", Theme::kPrimary, 26);
    Parts::Rect(disc).SetFixed({0, 0.5f}, {16, 0}, {52, 52});
    platform::Image& icon = Parts::Icon(disc, "playIcon", "play", Theme::kWhite);
    Parts::Rect(icon).SetStretch();

    Object& texts = Parts::Node(card, "videoTexts");
    // The left inset is the disc's offset, its width and a gap: 16 + 52 + 16 = 84. In height the
    // block's 96 less 8 above and below leaves a card of 80, and 14 and 12 off that leave 54 for
    // the texts, which take 24 + 4 + 18 = 46.
    Parts::Rect(texts).SetStretch({.left = 84, .right = 16, .top = 14, .bottom = 12});
    Parts::Column(texts, 4);
    platform::Text& title = Parts::Label(texts, "videoPanelHeader", "", Parts::kEntryTitle);
    title.SetWrap(false);
    title.SetWordOverflow(platform::WordOverflow::Ellipsis);
    Parts::FixHeight(title, 24);
    platform::Text& note = Parts::Label(texts, "videoNote", "Видео урока", Parts::kEntryNote);
    note.SetWrap(false);
    Parts::FixHeight(note, 18);

    view.videoPanel = &panel;
    view.videoPanelHeader = &title;
}

}  // namespace

GamesUI& GamesUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "GamesUI");
    Parts::Title(screen, "Игры");
    auto& view = screen.AddComponent<GamesUI>();
    BuildHeader(screen, view);

    Object& list =
        Parts::PagedList(screen, CatalogueLook::kHeaderHeight, view.scrollRect, view.scrolledObj);
    view.contentSizeFitter = list.GetComponent<platform::ContentSizeFitter>();
    // Built before the entry layouts so that the column places the card above the games.
    BuildVideoPanel(list, view);
    // The list look only: the grid layout stays empty and no view button is shown.
    CatalogueLook::EntryLayouts(list, view.viewContainer);

    platform::Text& empty =
        Parts::Label(list, "emptyNote", "В этом уроке пока нет игр", Parts::kCentred);
    empty.color = Theme::kMuted;
    Parts::FixHeight(empty, 64);
    // Hidden until RenderGames finds that no entry was made, so the note does not show before a
    // lesson has been loaded.
    empty.GetObject().SetActive(false);
    view.emptyNote = &empty.GetObject();
    return view;
}
