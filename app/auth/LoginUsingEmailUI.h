/*
 * Declares the e-mail sign-in view, whose controls are filled in by Build and whose login event is
 * handled by LoginUsingEmailState.
 */
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Button;
class InputField;
class Object;
}  // namespace platform

// E-mail and password sign-in.
class LoginUsingEmailUI : public ScreenView<LoginUsingEmailUI> {
public:
    std::string TypeName() const override { return "LoginUsingEmailUI"; }

    static LoginUsingEmailUI& Build(platform::Object& parent);

    // Both getters return the text as typed, untrimmed, or an empty string if the field is not
    // set.
    std::string getEmail() const;
    std::string getPassword() const;

    platform::Weak<platform::Button> loginButton;
    platform::Weak<platform::Button> loginUsingPhoneButton;
    // Carries no data; the listener reads the credentials through the getters.
    platform::Event<> onLoginButtonPressed;
    platform::Weak<platform::InputField> emailField;
    platform::Weak<platform::InputField> passwordField;

protected:
    void OnCreated() override;

private:
    bool IsValidForm() const;
    void UpdateLoginButton();
};
