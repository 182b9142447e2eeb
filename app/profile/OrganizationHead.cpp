#include "profile/OrganizationHead.h"

#include "platform/ui/Button.h"
#include "shell/ProfileManagerUI.h"

void OrganizationHead::Start() {
    if (platform::Button* button = prevStateButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] {
            if (ProfileManagerUI::menuManager) {
                ProfileManagerUI::menuManager->GoToPreviousScreen();
            }
        });
    }
}
