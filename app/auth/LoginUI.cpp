#include "auth/LoginUI.h"

#include "auth/PhoneField.h"
#include "auth/PhoneText.h"
#include "backend/Config.h"
#include "dialogs/ModalUI.h"
#include "platform/media/Browser.h"
#include "platform/text/Regex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "text/Countries.h"
#include "ui/Bind.h"

void LoginUI::OnCreated() {
    Bind(policyToggle, &platform::Toggle::onValueChanged, *this, &LoginUI::CheckPolicy);
    Bind(policyLink, [] { platform::Browser::Open(Config::Instance().privacyPolicyUrl); });
    Bind(getSmsButton, *this, &LoginUI::OnGetSmsClicked);
    Bind(loginUsingEmailButton, [this] { onLoginUsingEmailPressed.Invoke(); });
    Bind(registerUsingEmailButton, [this] { onRegisterUsingEmailPressed.Invoke(); });
    Bind(inputField, &platform::InputField::onValueChanged, *this, &LoginUI::MaskInput);
}

void LoginUI::CheckPolicy() {
    CheckNumberAndPolicy(inputField ? inputField->GetText() : std::string());
}

void LoginUI::OnShown() {
    // Each showing starts from an empty number and an unticked policy.
    if (auto* input = inputField.Get()) {
        input->SetTextWithoutNotify("");
    }
    if (auto* toggle = policyToggle.Get()) {
        toggle->SetIsOn(false);
    }
}

std::string LoginUI::getPhone() const {
    return PhoneText::WithoutSeparators(inputField ? inputField->GetText() : std::string());
}

void LoginUI::MaskInput() {
    if (inputField) {
        CheckNumberAndPolicy(PhoneField::Mask(inputField, countryDropdown));
    }
}

void LoginUI::HANDLER_CountrySelect() {
    PhoneField::ResetToCountry(inputField, countryDropdown);
}

void LoginUI::CheckNumberAndPolicy(const std::string& numberText) {
    if (auto* button = getSmsButton.Get()) {
        bool policy = policyToggle && policyToggle->IsOn();
        button->interactable = PhoneText::IsLongEnough(numberText) && policy;
    }
}

// A calling code of the country table, then 8 to 10 digits.
const platform::Regex& LoginUI::PhonePattern() {
    static const platform::Regex pattern = [] {
        std::string codes;
        for (const std::string& code : Countries::CallingCodes()) {
            codes += (codes.empty() ? "" : "|") + code.substr(1);
        }
        return platform::Regex("^((\\+(" + codes + "))+([0-9]){8,10})$");
    }();
    return pattern;
}

void LoginUI::OnGetSmsClicked() {
    const platform::Regex& pattern = PhonePattern();
    if (pattern.FullMatch(getPhone())) {
        onGetSmsButtonPressed.Invoke();
        return;
    }
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->ErrorModalInit("Неправильный формат номера");
    }
}
