/*
 * Labels the back button and gives it a tap action that captures nothing, so it holds no pointer
 * here.
 */
#include "content/SectionHead.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/HomeManagerUI.h"

void SectionHead::Start(const SectionModel& model) {
    HeldParts::SetText(backButtonText, model.title);
    Bind(prevStateButton, [] { HomeManagerUI::menuManager->GoToPreviousScreen(); });
}
