#include "profile/OrganizationHead.h"

#include "platform/ui/Button.h"
#include "ui/ProfileManagerUI.h"

void OrganizationHead::Start() {
    if (platform::Button* button = prevStateButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] { ProfileManagerUI::menuManager->GoToPreviousScreen(); });
    }
}
