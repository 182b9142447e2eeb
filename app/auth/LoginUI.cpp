/*
 * Runs the phone sign-in screen: it masks the number during typing, decides when the SMS button
 * can be pressed and checks the number before passing the request on. Typing arrives through
 * MaskInput and the policy tick through CheckPolicy, and both end in CheckNumberAndPolicy.
 * Requests and moves to the e-mail screens leave as events, which LoginState handles.
 */
#include "auth/LoginUI.h"

#include "auth/FieldRules.h"
#include "auth/PhoneField.h"
#include "auth/PhoneText.h"
#include "backend/Config.h"
#include "dialogs/ModalUI.h"
#include "platform/media/Browser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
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
        // Written without notifying, so MaskInput does not run on the emptied text.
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
        // Mask returns the text it has just written to the field, so the button is judged by what
        // the user now sees.
        CheckNumberAndPolicy(PhoneField::Mask(inputField, countryDropdown));
    }
}

void LoginUI::HANDLER_CountrySelect() {
    PhoneField::ResetToCountry(inputField, countryDropdown);
}

void LoginUI::CheckNumberAndPolicy(const std::string& numberText) {
    if (auto* button = getSmsButton.Get()) {
        bool policy = policyToggle && policyToggle->IsOn();
        // Both conditions are evaluated afresh each time, so unticking the policy or deleting
        // digits disables the button again.
        button->interactable = FieldRules::IsLongEnoughPhone(numberText) && policy;
    }
}

void LoginUI::OnGetSmsClicked() {
    // The button's own condition looks only at length; calling code and digit count are checked
    // here, on the text without separators. "+7 (916) 123-45-67" is tested as "+79161234567".
    if (FieldRules::IsWellFormedPhone(getPhone())) {
        onGetSmsButtonPressed.Invoke();
        return;
    }
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->ErrorModalInit("Неправильный формат номера");
    }
}
