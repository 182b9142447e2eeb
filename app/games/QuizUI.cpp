/*
 * Starts and stops quiz runs and fits the question to the window. On a resize the order matters:
 * the blocks are placed first, the question's height is derived from their places, and the font is
 * then fitted to that height.
 */
#include "games/QuizUI.h"

#include <algorithm>

#include "games/QuizGame.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

void QuizUI::Init(const GameModel& model) {
    quizUISettings.Start();
    if (QuizGame* game = quizGame.Get()) {
        game->Start(model);
    }
    quizHead.Start(model);
}

void QuizUI::OnHidden() {
    if (QuizGame* game = quizGame.Get()) {
        game->StopGame();
    }
}

void QuizUI::OnLayoutChanged() {
    quizUISettings.Start();
    RefreshUI();
    HANDLER_ChangeQuestionSize();
}

void QuizUI::FitToWindow() {
    platform::ScrollRect* view = scroll.Get();
    platform::RectTransform* content = view != nullptr ? view->content.Get() : nullptr;
    const platform::RectTransform* viewport = view != nullptr ? view->viewport.Get() : nullptr;
    if (content == nullptr || viewport == nullptr) {
        return;
    }
    // A viewport 400 high adds 512 - 400 = 112 units to the content; at 512 or more nothing is
    // added.
    content->SetSizeDelta({0, std::max(0.0f, kShortestArea - viewport->Size().y)});
    content->SetAnchoredPosition({0, 0});
    view->StopMovement();
}

void QuizUI::RefreshUI() {
    FitToWindow();
    questionHeight = std::max(quizUISettings.GetQuestionHeight(), 0.0f);
    if (platform::RectTransform* rect = questionTransform.Get()) {
        rect->SetHeight(questionHeight);
    }
}

void QuizUI::HANDLER_ChangeQuestionSize() {
    platform::Text* text = questionText.Get();
    const platform::RectTransform* rect = text != nullptr ? text->Rect() : nullptr;
    if (rect == nullptr) {
        return;
    }
    const float width = rect->Size().x;
    const float height = rect->Size().y;
    // Starts from the full size again, so a short question after a long one is not left small.
    text->SetFontSize(kQuestionSize);
    while (text->FontSize() > kSmallestQuestionSize && text->PreferredHeightAt(width) > height) {
        text->SetFontSize(text->FontSize() - 1);
    }
}
