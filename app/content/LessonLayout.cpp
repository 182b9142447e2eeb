/*
 * Builds the lesson screen and gives its parts to LessonUI and the LessonHead and LessonContent it
 * holds. The header stays at the top while the scrolled column below takes the title, player,
 * plan, terms and games button, in the order they are created. Texts that depend on the lesson
 * start blank and are filled by LessonContent::Start. The LessonUI component must exist before the
 * helper builders run, as they write into it.
 */
#include "content/CatalogueLook.h"
#include "content/LessonUI.h"
#include "content/VideoPlayerController.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/Parts.h"
#include "ui/ScreenTitle.h"

using platform::Object;

namespace {

// The player's place keeps the video's 16 : 9 over the column's width.
constexpr float kPlayerHeight = 202;

void BuildHeader(Object& screen, LessonUI& view) {
    Object& header = Parts::Node(screen, "lessonHead");
    Parts::Rect(header).SetTopStretch({}, CatalogueLook::kHeaderHeight);

    platform::Button& back = Parts::TapArea(header, "prevStateButton");
    // The right inset leaves the last 64 units of the header outside the tap area.
    Parts::Rect(back).SetStretch({.right = 64});
    platform::Image& arrow = Parts::Icon(back.GetObject(), "backIcon", "back", Theme::kAccent);
    Parts::Rect(arrow).SetFixed({0, 0.5f}, {CatalogueLook::kScreenPadding, 0}, {22, 22});
    platform::Text& label = Parts::Label(
        back.GetObject(), "header", LessonHead::kHeader,
        {20, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    label.SetWrap(false);
    // Clears the arrow, whose right edge lies at kScreenPadding + 22.
    Parts::Rect(label).SetStretch({.left = 46});
    view.lessonHead.prevStateButton = &back;
    view.lessonHead.header = &label;
}

// The embedded player in its place in the column, which it leaves for full screen and comes
// back to.
void BuildPlayerPlace(Object& content, LessonUI& view) {
    Object& place = Parts::Node(content, "videoPlace");
    // The fixed height holds the column's shape while the player is away in full screen. At 16 : 9
    // a height of 202 goes with a width of about 359.
    Parts::FixHeight(place, kPlayerHeight);
    view.videoPlayerController =
        &VideoPlayerController::BuildEmbedded(place, "videoPlayerController");
}

platform::Text& Heading(Object& parent, const std::string& text) {
    platform::Text& heading = Parts::Label(parent, "heading", text, Parts::kCardTitle);
    // Replaces the alignment that comes with the card title style, for the plan's and the terms'
    // headings alike.
    heading.alignment = platform::TextAlignment::UpperLeft;
    return heading;
}

// The plan: a card with its heading over the numbered lines.
void BuildPlan(Object& content, LessonUI& view) {
    Object& plan = Parts::Card(content, "planBlock", 8, platform::Insets::Symmetric(16, 14));
    Heading(plan, "План урока");
    platform::Text& lines = Parts::Label(plan, "description", "", Parts::kBody);
    lines.alignment = platform::TextAlignment::UpperLeft;
    lines.SetLineSpacing(1.15f);
    // The whole card is kept as planBlock, so hiding it takes the heading away along with the
    // empty lines.
    view.lessonContent.planBlock = &plan;
    view.lessonContent.description = &lines;
}

// The terms: a heading over the column the pooled term cards are placed in.
void BuildTerms(Object& content, LessonUI& view) {
    Object& block = Parts::Node(content, "terminsBlock");
    Parts::Column(block, 12);
    Heading(block, "Термины");
    // The entries get a column of their own inside the block, which keeps the heading above them
    // and lets the block be hidden as a whole.
    Object& terms = Parts::Node(block, "terminsContainer");
    Parts::Column(terms, 12);
    view.lessonContent.terminsBlock = &block;
    view.lessonContent.terminsContainer = &terms;
    // The number of terms changes with the lesson, so the column's height has to follow its
    // entries.
    view.lessonContent.terminsContainerContentSizeFiletr = &Parts::FitHeight(terms);
}

}  // namespace

LessonUI& LessonUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "LessonUI");
    auto& view = screen.AddComponent<LessonUI>();
    view.title = &Parts::Title(screen, LessonHead::kHeader);
    BuildHeader(screen, view);

    Object& content =
        Parts::PagedList(screen, CatalogueLook::kHeaderHeight, view.scrollRect, view.scrolledObj);
    // Relies on PagedList having put a VerticalLayoutGroup on the content it returns.
    auto* column = content.GetComponent<platform::VerticalLayoutGroup>();
    column->SetSpacing(16);
    // Starts from the column's present padding so that the bottom value chosen by PagedList is
    // kept; the other three sides are replaced.
    platform::Insets padding = column->Padding();
    padding.left = CatalogueLook::kScreenPadding;
    padding.right = CatalogueLook::kScreenPadding;
    padding.top = 4;
    column->SetPadding(padding);
    view.contentSizeFitter = content.GetComponent<platform::ContentSizeFitter>();

    // This label scrolls with the content and shows the lesson's own title, unlike
    // lessonHead.header, which stays in place with a fixed word.
    platform::Text& title = Parts::Label(content, "header", "", Parts::kScreenTitle);
    title.alignment = platform::TextAlignment::UpperLeft;
    view.lessonContent.header = &title;
    BuildPlayerPlace(content, view);
    BuildPlan(content, view);
    BuildTerms(content, view);

    // Created last so that it comes below the terms, at the end of the column.
    platform::Button& games =
        Parts::Button(content, "gamesButton", kGamesButtonText, Parts::kPrimaryButton);
    view.gamesButton = &games;
    return view;
}
