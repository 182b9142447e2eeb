/*
 * Handles the code field and the back key of the promo screen. Each showing starts with an empty
 * field, and an empty result from GetCode means continuing without a code.
 */
#include "auth/SendPromoUI.h"

#include "auth/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/BackKey.h"

void SendPromoUI::OnCreated() {
    if (auto* button = sendPromoButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { onSendPromoButtonPressed.Invoke(); });
    }
    header.Start();
}

void SendPromoUI::OnShown() {
    if (auto* input = inputField.Get()) {
        input->SetTextWithoutNotify("");
    }
}

void SendPromoUI::OnFrame() {
    if (BackKey::PressedForScreens()) {
        // Back leads to the login screen, not to the screen shown before.
        AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>();
    }
}

std::string SendPromoUI::GetCode() const {
    return inputField ? inputField->GetText() : "";
}

void SendPromoUI::ResetCode() {
    if (auto* input = inputField.Get()) {
        input->SetText("");
    }
}
