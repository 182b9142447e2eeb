#include "games/BaldaGame.h"
#include "games/BaldaUI.h"
#include "games/GameLayoutParts.h"
#include "games/LetterGridFit.h"
#include "games/LetterPanel.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/Parts.h"

using platform::Object;

namespace {

static_assert(LetterGridFit::kSide == BaldaGame::kSide);

// The time on the left, the hint and skip buttons on the right.
void BuildTimeRow(Object& column, BaldaUI& view, BaldaGame& game) {
    Object& row = Parts::Node(column, "headLayout");
    auto& group = Parts::Row(row, 8);
    group.SetChildForceExpandWidth(false);
    GameLayoutParts::FixedHeight(row, 64);
    platform::Text& time = GameLayoutParts::TimeText(row, 44);
    GameLayoutParts::RoundButton hint = GameLayoutParts::CaptionedButton(
        row, "promtButton", "promtButtonView", "hint", "Подсказка");
    GameLayoutParts::RoundButton skip =
        GameLayoutParts::CaptionedButton(row, "skipButton", "skipButtonView", "skip", "Пропустить");
    game.timeText = &time;
    game.promtButton = &hint.button;
    game.promtButtonView = &hint.view;
    game.skipButton = &skip.button;
    game.skipButtonView = &skip.view;
    view.baldaUISettings.headLayout = &group;
}

// The level's goal on a white card.
void BuildQuestion(Object& column, BaldaUI& view, BaldaGame& game) {
    Object& card = Parts::Panel(column, "questionLayout", Theme::kCard, Theme::kCardRadius);
    auto& group = Parts::Column(card, 0, {.left = 16, .right = 16, .top = 0, .bottom = 10});
    platform::Text& text = Parts::Label(card, "questionText", "", Parts::kCentred);
    // Kept off the card's edge however the preset sets the group's own margins.
    text.GetObject().AddComponent<platform::LayoutElement>().SetMinHeight(56);
    game.questionText = &text;
    view.baldaUISettings.questionLayout = &group;
    view.baldaUISettings.questionText = &text;
}

// The found word on a pill whose width follows the word, in a slot that keeps its height
// while the pill is hidden, so the grid never moves.
void BuildAlert(Object& column, BaldaUI& view, BaldaGame& game) {
    Object& slot = Parts::Node(column, "alertRect");
    auto& slotGroup = Parts::Row(slot, 0);
    slotGroup.SetChildControlWidth(false);
    slotGroup.SetChildForceExpandWidth(false);
    slotGroup.SetChildAlignment(platform::TextAlignment::MiddleCenter);
    GameLayoutParts::FixedHeight(slot, BaldaUISettings::kTall.alertHeight);
    Object& pill = Parts::Panel(slot, "alertGO", Theme::kPrimary, 16);
    Parts::Rect(pill).SetFixed({0.5f, 0}, {0, 0}, {120, 32});
    Parts::Row(pill, 0, platform::Insets::Symmetric(18));
    auto& fitter = pill.AddComponent<platform::ContentSizeFitter>();
    fitter.SetHorizontalFit(platform::FitMode::PreferredSize);
    platform::Text& text = Parts::Label(
        pill, "alertText", "",
        {18, Theme::kWhite, platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold});
    text.SetWrap(false);
    text.GetObject().AddComponent<platform::LayoutElement>();
    pill.SetActive(false);
    game.alertGO = &pill;
    game.alertText = &text;
    game.alertCSF = &fitter;
    view.baldaUISettings.alertRect = &Parts::Rect(slot);
}

LetterPanel& BuildCell(Object& grid) {
    Object& cell = platform::UiFactory::Panel(grid, "LetterPanel", Theme::kCard, 12);
    auto& outline = cell.AddComponent<platform::Outline>();
    outline.effectColor = Theme::kFieldBorder;
    outline.cornerRadius = 12;
    platform::Text& letter = Parts::Label(
        cell, "letterText", "",
        {26, Theme::kBody, platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold});
    letter.SetWrap(false);
    letter.raycastTarget = false;
    auto& panel = cell.AddComponent<LetterPanel>();
    panel.letterText = &letter;
    panel.image = cell.GetComponent<platform::Image>();
    return panel;
}

// The grid takes the column's height left under the goal, at least what its smallest cells
// need; its cells follow the room it gets.
void BuildGrid(Object& column, BaldaGame& game) {
    Object& holder = Parts::Node(column, "grid");
    Parts::FixHeight(holder, LetterGridFit::GridFor(LetterGridFit::kSmallestCell));
    holder.GetComponent<platform::LayoutElement>()->SetFlexibleHeight(1);
    Object& grid = Parts::Node(holder, "lettersContainer");
    const float largest = LetterGridFit::GridFor(LetterGridFit::kLargestCell);
    Parts::Rect(grid).SetFixed({0.5f, 0}, {0, 0}, {largest, largest});
    auto& layout = grid.AddComponent<platform::GridLayoutGroup>();
    layout.SetCellSize({LetterGridFit::kLargestCell, LetterGridFit::kLargestCell});
    layout.SetSpacing({LetterGridFit::kSpacing, LetterGridFit::kSpacing});
    layout.SetColumns(BaldaGame::kSide);
    for (int i = 0; i < BaldaGame::kSide * BaldaGame::kSide; ++i) {
        BuildCell(grid).LetterInit("");
    }
    holder.AddComponent<LetterGridFit>().grid = &layout;
    game.lettersContainer = &grid;
}

}  // namespace

BaldaUI& BaldaUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "BaldaUI");
    Parts::Title(screen, BaldaUI::kTitle);
    auto& view = screen.AddComponent<BaldaUI>();
    GameLayoutParts::Header header = GameLayoutParts::BuildHeader(screen, "baldaHead", kTitle);
    view.baldaHead.prevStateButton = &header.back;
    view.baldaHead.header = &header.title;

    Object& content = Parts::Node(screen, "baldaGame");
    Parts::Rect(content).SetStretch({.top = GameLayoutParts::kHeaderHeight});
    auto& column = Parts::Column(content, BaldaUISettings::kTall.spacing,
                                 {.left = GameLayoutParts::kScreenPadding,
                                  .right = GameLayoutParts::kScreenPadding,
                                  .bottom = GameLayoutParts::kScreenPadding});
    auto& game = content.AddComponent<BaldaGame>();
    view.baldaGame = &game;
    view.baldaUISettings.layoutGroup = &column;

    BuildTimeRow(content, view, game);
    BuildQuestion(content, view, game);
    BuildAlert(content, view, game);
    BuildGrid(content, game);
    return view;
}
