#include "content/SectionHead.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/HomeManagerUI.h"

void SectionHead::Start(const SectionModel& model) {
    if (platform::Text* label = backButtonText.Get()) {
        label->SetText(model.title);
    }
    Bind(prevStateButton, [] { HomeManagerUI::menuManager->GoToPreviousScreen(); });
}
