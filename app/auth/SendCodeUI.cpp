/*
 * Handles the code field and the back key of the SMS code screen. The field is emptied on each
 * showing, and the state reads the typed code through GetCode.
 */
#include "auth/SendCodeUI.h"

#include "auth/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/BackKey.h"

void SendCodeUI::OnCreated() {
    if (auto* button = sendCodeButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { onSendCodeButtonPressed.Invoke(); });
    }
    header.Start();
}

void SendCodeUI::OnShown() {
    if (auto* input = inputField.Get()) {
        // Cleared without a change event, unlike in ResetCode.
        input->SetTextWithoutNotify("");
    }
}

void SendCodeUI::OnFrame() {
    if (BackKey::PressedForScreens()) {
        // Goes to the login screen by type, whichever screen came before.
        AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>();
    }
}

std::string SendCodeUI::GetCode() const {
    return inputField ? inputField->GetText() : "";
}

void SendCodeUI::ResetCode() {
    if (auto* input = inputField.Get()) {
        input->SetText("");
    }
}
