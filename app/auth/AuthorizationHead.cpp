#include "auth/AuthorizationHead.h"

#include "auth/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/AuthorizationManagerUI.h"

void AuthorizationHead::Start() {
    if (platform::Text* text = backButtonText.Get()) {
        text->SetText("Назад");
    }
    if (platform::Button* button = prevStateButton.Get()) {
        button->onClick.RemoveAllListeners();
        // Always the phone sign-in screen, not the history's previous screen.
        button->onClick.AddListener(
            [] { AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>(); });
    }
}
