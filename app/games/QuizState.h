#pragma once

#include "games/QuizUI.h"
#include "ui/UIState.h"

// The quiz's state: entering shows QuizUI, leaving hides it.
class QuizState : public ViewState<QuizUI> {
public:
    explicit QuizState(QuizUI* quizUI) : ViewState(quizUI) {}
};
