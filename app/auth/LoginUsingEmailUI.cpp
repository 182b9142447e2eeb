/*
 * Keeps the e-mail form's login button in step with its two fields and reports presses as an
 * event. The move to phone sign-in is made here directly, without an event.
 */
#include "auth/LoginUsingEmailUI.h"

#include "auth/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/Bind.h"

void LoginUsingEmailUI::OnCreated() {
    Bind(loginButton, [this] { onLoginButtonPressed.Invoke(); });
    Bind(loginUsingPhoneButton,
         [] { AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>(); });
    // An edit to either field can complete or break the form, so both lead to the same check.
    for (const auto& field : {emailField, passwordField}) {
        Bind(field, &platform::InputField::onValueChanged, *this,
             &LoginUsingEmailUI::UpdateLoginButton);
    }
}

void LoginUsingEmailUI::UpdateLoginButton() {
    if (auto* button = loginButton.Get()) {
        button->interactable = IsValidForm();
    }
}

std::string LoginUsingEmailUI::getEmail() const {
    return emailField ? emailField->GetText() : "";
}

std::string LoginUsingEmailUI::getPassword() const {
    return passwordField ? passwordField->GetText() : "";
}

bool LoginUsingEmailUI::IsValidForm() const {
    // Only emptiness counts: "a" with "b" is enough to enable the button.
    return !getEmail().empty() && !getPassword().empty();
}
