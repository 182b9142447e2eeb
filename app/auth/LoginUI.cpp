#include "auth/LoginUI.h"

#include "auth/PhoneText.h"
#include "backend/Config.h"
#include "dialogs/ModalUI.h"
#include "platform/media/Browser.h"
#include "platform/text/Regex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "text/NumberFormatter.h"

void LoginUI::OnCreated() {
    if (auto* toggle = policyToggle.Get()) {
        toggle->onValueChanged.RemoveAllListeners();
        toggle->onValueChanged.AddListener([this](bool) {
            CheckNumberAndPolicy(inputField ? inputField->GetText() : std::string());
        });
    }
    if (auto* link = policyLink.Get()) {
        link->onClick.RemoveAllListeners();
        link->onClick.AddListener(
            [] { platform::Browser::Open(Config::Instance().privacyPolicyUrl); });
    }
    if (auto* button = getSmsButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnGetSmsClicked(); });
    }
    if (auto* button = loginUsingEmailButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { onLoginUsingEmailPressed.Invoke(); });
    }
    if (auto* button = registerUsingEmailButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { onRegisterUsingEmailPressed.Invoke(); });
    }
    if (auto* input = inputField.Get()) {
        input->onValueChanged.RemoveAllListeners();
        input->onValueChanged.AddListener([this](const std::string&) { MaskInput(); });
    }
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
    auto* input = inputField.Get();
    if (input == nullptr) {
        return;
    }
    int country = countryDropdown ? countryDropdown->Value() : 0;
    std::string formatted =
        NumberFormatter::GetFormatNumber(input->GetText(), country).value_or(input->GetText());
    input->SetTextWithoutNotify(formatted);
    input->SetCaretPosition(input->Length());
    CheckNumberAndPolicy(formatted);
}

void LoginUI::HANDLER_CountrySelect() {
    auto* input = inputField.Get();
    if (input == nullptr) {
        return;
    }
    int country = countryDropdown ? countryDropdown->Value() : 0;
    input->SetTextWithoutNotify(NumberFormatter::GetFormatNumber("", country).value_or(""));
    input->SetCaretPosition(input->Length());
}

void LoginUI::CheckNumberAndPolicy(const std::string& numberText) {
    if (auto* button = getSmsButton.Get()) {
        bool policy = policyToggle && policyToggle->IsOn();
        button->interactable = PhoneText::IsLongEnough(numberText) && policy;
    }
}

void LoginUI::OnGetSmsClicked() {
    static const platform::Regex pattern(
        "^((\\+(7|373|374|375|380|992|993|994|995|996|998))+([0-9]){8,10})$");
    if (pattern.FullMatch(getPhone())) {
        onGetSmsButtonPressed.Invoke();
        return;
    }
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->ErrorModalInit("Неправильный формат номера");
    }
}
