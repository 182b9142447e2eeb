#include "auth/AuthorizationHead.h"

#include "auth/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/Bind.h"

void AuthorizationHead::Start() {
    if (platform::Text* text = backButtonText.Get()) {
        text->SetText("Назад");
    }
    // Always the phone sign-in screen, not the history's previous screen.
    Bind(prevStateButton,
         [] { AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>(); });
}
