#include "auth/LoginUsingEmailUI.h"

#include "auth/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/AuthorizationManagerUI.h"

void LoginUsingEmailUI::OnCreated() {
    if (auto* button = loginButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { onLoginButtonPressed.Invoke(); });
    }
    if (auto* button = loginUsingPhoneButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(
            [] { AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>(); });
    }
    for (auto* field : {emailField.Get(), passwordField.Get()}) {
        if (field != nullptr) {
            field->onValueChanged.RemoveAllListeners();
            field->onValueChanged.AddListener([this](const std::string&) {
                if (auto* button = loginButton.Get()) {
                    button->interactable = IsValidForm();
                }
            });
        }
    }
}

std::string LoginUsingEmailUI::getEmail() const {
    return emailField ? emailField->GetText() : "";
}

std::string LoginUsingEmailUI::getPassword() const {
    return passwordField ? passwordField->GetText() : "";
}

bool LoginUsingEmailUI::IsValidForm() const {
    return !getEmail().empty() && !getPassword().empty();
}
