#include "auth/SendCodeUI.h"

#include "auth/LoginState.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "shell/AuthorizationManagerUI.h"

void SendCodeUI::OnCreated() {
    if (auto* button = sendCodeButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { onSendCodeButtonPressed.Invoke(); });
    }
    header.Start();
}

void SendCodeUI::OnShown() {
    if (auto* input = inputField.Get()) {
        input->SetTextWithoutNotify("");
    }
}

void SendCodeUI::OnFrame() {
    if (platform::Input::BackKeyDown() && !ModalUI::IsShown()) {
        if (auto menu = AuthorizationManagerUI::menuManager) {
            menu->GoToScreenOfType<LoginState>();
        }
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
