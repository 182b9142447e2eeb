/*
 * Builds the quiz screen's object tree and hands pointers to its parts to the components that work
 * with them. QuizUI::Build makes the screen, header and scrolled area, then four builders add the
 * head row, question, answers and confirm button as blocks tied to the area's top or bottom edge.
 * Each builder registers its block in quizUISettings, whose presets set the vertical positions,
 * and its other parts in QuizGame or QuizUI. The preset is applied last, since it can move only
 * registered blocks. Vertical coordinates run downwards: 0 is the top edge, 1 the bottom.
 */
#include "data/ImageUrl.h"
#include "data/RoundedImage.h"
#include "games/AnswerPanel.h"
#include "games/GameLayoutParts.h"
#include "games/QuizGame.h"
#include "games/QuizUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "ui/Bind.h"
#include "ui/ColumnGrid.h"
#include "ui/Parts.h"

using platform::Object;

namespace {

constexpr float kPadding = GameLayoutParts::kScreenPadding;
// The answers' cells share the column's width (173 units on a 390-unit phone), never
// narrower than kNarrowestAnswer.
constexpr platform::Vec2 kAnswerCell{173, 150};
constexpr float kNarrowestAnswer = 120;
// On a 390-unit phone the two cells and this gap take 2 * 173 + 12 = 358 units; at the narrowest
// they take 252.
constexpr float kAnswerColumnsSpacing = 12;
constexpr float kPictureSize = 80;
constexpr float kMarkSize = 26;

// A block across the area, anchored to its top (`atBottom` false) or bottom edge; the presets
// move it up and down.
platform::RectTransform& Block(Object& area, const std::string& name, bool atBottom, float height) {
    Object& block = Parts::Node(area, name);
    platform::RectTransform& rect = Parts::Rect(block);
    const float edge = atBottom ? 1.0f : 0.0f;
    rect.SetAnchorMin({0, edge});
    rect.SetAnchorMax({1, edge});
    // The pivot lies on the anchored edge, so the block's position is its distance from that edge,
    // and a new height grows it away from the edge.
    rect.SetPivot({0.5f, edge});
    rect.SetAnchoredPosition({0, 0});
    // The anchors span the area's width, so this width is relative to it: kPadding stays free on
    // each side of the centred block.
    rect.SetSizeDelta({-2 * kPadding, height});
    return rect;
}

// A mark in the answer's top right corner: a disc with a picture.
Object& Mark(Object& panel, const std::string& name, platform::Color disc,
             const std::string& sprite) {
    Object& mark = Parts::Panel(panel, name, disc, kMarkSize / 2);
    Parts::Rect(mark).SetFixed({1, 0}, {-8, 8}, {kMarkSize, kMarkSize});
    // With the pivot in the mark's own top right corner, the offset leaves 8 units to the card's
    // right and top edges.
    Parts::Rect(mark).SetPivot({1, 0});
    platform::Image& icon = Parts::Icon(mark, "icon", sprite, Theme::kWhite);
    Parts::Rect(icon).SetStretch(platform::Insets::All(6));
    // An answer's three marks lie in the same corner, so they start hidden.
    mark.SetActive(false);
    return mark;
}

// One answer card: the whole card is the toggle, with the picture above the text. The grid sizes
// the card, so the parts inside are placed relative to it.
AnswerPanel& BuildAnswer(Object& grid) {
    Object& card =
        platform::UiFactory::Panel(grid, "AnswerPanel", Theme::kCard, Theme::kCardRadius);
    auto& toggle = card.AddComponent<platform::Toggle>();
    Parts::Clicks(toggle);
    auto& outline = card.AddComponent<platform::Outline>();
    outline.thickness = 2;
    outline.cornerRadius = Theme::kCardRadius;
    outline.effectColor = Theme::kWhite;

    platform::RawImage& picture = Parts::Picture(card, "image", 12);
    picture.color = Theme::kPicturePlaceholder;
    Parts::Rect(picture).SetFixed({0.5f, 0}, {0, 10}, {kPictureSize, kPictureSize});
    picture.GetObject().AddComponent<RoundedImage>().radius = 12;
    auto& image = picture.GetObject().AddComponent<ImageUrl>();

    platform::Text& text = Parts::Label(card, "answerText", "",
                                        {15, Theme::kBody, platform::TextAlignment::MiddleCenter});
    text.raycastTarget = false;
    // The picture ends at 10 + 80 = 90 units and the text starts at 80 + 14 = 94; a cell 150 high
    // leaves the text 50 units above the bottom inset of 6.
    Parts::Rect(text).SetStretch({.left = 8, .right = 8, .top = kPictureSize + 14, .bottom = 6});

    auto& panel = card.AddComponent<AnswerPanel>();
    panel.answerText = &text;
    panel.image = &image;
    panel.outline = &outline;
    panel.toggle = &toggle;
    panel.correctMark = &Mark(card, "correctMark", Theme::kPrimary, "check_mark");
    panel.wrongMark = &Mark(card, "wrongMark", Theme::kAnswerWrong, "close");
    panel.promtMark = &Mark(card, "promtMark", Theme::kAccent, "hint");
    // The pointer's veil over the whole card: an answer that takes no more ticks keeps its
    // look instead of greying out.
    Object& veil = Parts::Panel(card, "veil", Theme::kTransparent, Theme::kCardRadius);
    toggle.targetGraphic = veil.GetComponent<platform::Image>();
    Bind(toggle.onValueChanged, panel, &AnswerPanel::HANDLER_ToggleChange);
    return panel;
}

void BuildHeadButtons(Object& area, QuizUI& view, QuizGame& game) {
    platform::RectTransform& block = Block(area, "headButtonsContainer", false, 52);
    auto& row = Parts::Row(block.GetObject(), 8);
    row.SetChildForceExpandWidth(false);
    platform::Text& time = GameLayoutParts::TimeText(block.GetObject(), 38);
    GameLayoutParts::RoundButton hint = GameLayoutParts::CaptionedButton(
        block.GetObject(), "promtButton", "promtButtonView", "hint", "Подсказка", 38);
    game.timeText = &time;
    game.promtButton = &hint.button;
    game.promtButtonView = &hint.view;
    view.quizUISettings.headButtonsContainer = &block;
}

void BuildQuestion(Object& area, QuizUI& view, QuizGame& game) {
    // The block has no height of its own and only carries the preset's vertical position; the card
    // hangs from its top.
    platform::RectTransform& block = Block(area, "textContainer", false, 0);
    Object& card =
        Parts::Panel(block.GetObject(), "questionTransform", Theme::kCard, Theme::kCardRadius);
    // The 120 units hold until QuizUI::RefreshUI gives the card the height left above the answers.
    Parts::Rect(card).SetTopStretch({}, 120);
    platform::Text& text =
        Parts::Label(card, "questionText", "",
                     {QuizUI::kQuestionSize, Theme::kTitle, platform::TextAlignment::MiddleCenter,
                      platform::FontStyle::Bold});
    Parts::Rect(text).SetStretch(platform::Insets::Symmetric(16, 10));
    game.questionText = &text;
    view.questionText = &text;
    view.questionTransform = &Parts::Rect(card);
    view.quizUISettings.textContainer = &block;
}

void BuildAnswers(Object& area, QuizUI& view, QuizGame& game) {
    // Two rows of 150 and the tall spacing of 20 make 320; QuizUISettings::Apply recomputes it for
    // the preset in force, 305 with the short one.
    const float height = 2 * kAnswerCell.y + QuizUISettings::kTall.answersSpacing;
    platform::RectTransform& block = Block(area, "answersContainer", true, height);
    auto& grid = block.GetObject().AddComponent<ColumnGrid>();
    grid.SetCellSize(kAnswerCell);
    grid.SetMinCellWidth(kNarrowestAnswer);
    grid.SetSpacing({kAnswerColumnsSpacing, QuizUISettings::kTall.answersSpacing});
    grid.SetColumns(2);
    grid.SetChildAlignment(platform::TextAlignment::UpperCenter);
    // Four answers in two columns make the two rows counted in the height here and in
    // QuizUISettings::Apply; another number of answers or columns must change both.
    for (int i = 0; i < QuizGame::kAnswerCount; ++i) {
        BuildAnswer(block.GetObject());
    }
    game.answersContainer = &block.GetObject();
    view.quizUISettings.answersContainer = &block;
    view.quizUISettings.answersGrid = &grid;
}

void BuildConfirm(Object& area, QuizUI& view, QuizGame& game) {
    platform::RectTransform& block = Block(area, "buttonContainer", true, 52);
    platform::Button& button =
        Parts::Button(block.GetObject(), "answerButton", QuizGame::kAnswerLabel, Parts::kFormButton,
                      "answerButtonText");
    game.answerButton = &button;
    // The name must stay the one passed to Parts::Button above, as the child found is used
    // directly.
    game.answerButtonText =
        button.GetObject().FindChild("answerButtonText")->GetComponent<platform::Text>();
    view.quizUISettings.buttonContainer = &block;
}

// The game's area under the header in a scroll view: as high as the view, or as
// QuizUI::kShortestArea when the window is shorter (QuizUI::FitToWindow), so the blocks keep
// their places and a short window scrolls them rather than piling them up.
Object& BuildScroll(Object& screen, QuizUI& view) {
    Object& scrollObject = Parts::Shade(screen, "scroll", Theme::kTransparent);
    Parts::Rect(scrollObject).SetStretch({.top = GameLayoutParts::kHeaderHeight});
    auto& scroll = scrollObject.AddComponent<platform::ScrollRect>();
    Object& viewport = Parts::Node(scrollObject, "Viewport");
    viewport.AddComponent<platform::Mask>();
    Object& content = Parts::Node(viewport, "Content");
    platform::RectTransform& rect = Parts::Rect(content);
    rect.SetStretch();
    // Pivoted at the top, the content grows downwards when QuizUI::FitToWindow makes it higher
    // than the viewport, so the question keeps its place and the rest is scrolled to.
    rect.SetPivot({0.5f, 0});
    scroll.viewport = &Parts::Rect(viewport);
    scroll.content = &rect;
    view.scroll = &scroll;
    return Parts::Node(content, "quizGame");
}

}  // namespace

QuizUI& QuizUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "QuizUI");
    Parts::Title(screen, QuizUI::kTitle);
    auto& view = screen.AddComponent<QuizUI>();
    GameLayoutParts::Header header = GameLayoutParts::BuildHeader(screen, "quizHead", kTitle);
    view.quizHead.prevStateButton = &header.back;
    view.quizHead.header = &header.title;

    Object& area = BuildScroll(screen, view);
    auto& game = area.AddComponent<QuizGame>();
    view.quizGame = &game;

    BuildHeadButtons(area, view, game);
    BuildQuestion(area, view, game);
    BuildAnswers(area, view, game);
    BuildConfirm(area, view, game);
    // Matches the heights built above, which assume kTall; QuizUI::Init then chooses the preset by
    // the safe area.
    view.quizUISettings.Set18();
    return view;
}
