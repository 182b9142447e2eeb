#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Button;
class Dropdown;
class InputField;
class Object;
class Toggle;
}  // namespace platform

// The phone sign-in screen: a country, a number masked while typing, the privacy policy
// and the request for an SMS code; from here the e-mail screens are reached.
class LoginUI : public ScreenView<LoginUI> {
public:
    std::string TypeName() const override { return "LoginUI"; }

    // Builds the screen under `parent` and wires the fields.
    static LoginUI& Build(platform::Object& parent);

    // The phone text without "(", ")", "-" and " ": "+" and the country code stay.
    std::string getPhone() const;
    void HANDLER_CountrySelect();

    platform::Weak<platform::Button> getSmsButton;
    platform::Event<> onGetSmsButtonPressed;
    platform::Event<> onLoginUsingEmailPressed;
    platform::Event<> onRegisterUsingEmailPressed;
    platform::Weak<platform::Toggle> policyToggle;
    platform::Weak<platform::Dropdown> countryDropdown;
    platform::Weak<platform::Button> policyLink;
    platform::Weak<platform::Button> loginUsingEmailButton;
    platform::Weak<platform::Button> registerUsingEmailButton;
    platform::Weak<platform::InputField> inputField;

protected:
    void OnCreated() override;
    void OnShown() override;

private:
    void CheckPolicy();
    void CheckNumberAndPolicy(const std::string& numberText);
    void OnGetSmsClicked();
    void MaskInput();
};
