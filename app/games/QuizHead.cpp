/*
 * Makes the quiz header's back button return to the previous screen.
 */
#include "games/QuizHead.h"

#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/HomeManagerUI.h"

void QuizHead::Start(const GameModel&) {
    Bind(prevStateButton, [] { HomeManagerUI::menuManager->GoToPreviousScreen(); });
}
