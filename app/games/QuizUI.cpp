#include "games/QuizUI.h"

#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/HomeManagerUI.h"

void QuizUI::Init(const GameModel& gameModel) {
    model = gameModel;
    HeldParts::SetText(titleText, kTitle);
    Bind(prevStateButton, [] { HomeManagerUI::menuManager->GoToPreviousScreen(); });
}
