/*
 * Gives the games header its lesson title and back action, again on each run of
 * GamesUI::GamesInit.
 */
#include "content/GamesHead.h"

#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/HomeManagerUI.h"

void GamesHead::Start(const LessonModel& model) {
    HeldParts::SetText(backButtonText, model.title);
    Bind(prevStateButton, [] { HomeManagerUI::menuManager->GoToPreviousScreen(); });
}
