#include "auth/SendPromoUI.h"

#include "auth/LoginState.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "shell/AuthorizationManagerUI.h"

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
    if (platform::Input::BackKeyDown() && !ModalUI::IsShown()) {
        if (auto menu = AuthorizationManagerUI::menuManager) {
            menu->GoToScreenOfType<LoginState>();
        }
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
