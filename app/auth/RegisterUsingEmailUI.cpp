/*
 * Checks the registration form as it is edited and shows the outcome under each field. E-mail and
 * password are checked when their editing ends, the phone is masked on each change, and all three
 * paths end in UpdateRegisterButton, which judges the whole form again. A valid form enables the
 * button, whose press only raises onRegisterButtonPressed for the state to act on. Errors from the
 * backend come back through ValidationError and use the same outlines and alerts.
 */
#include "auth/RegisterUsingEmailUI.h"

#include "auth/FieldRules.h"
#include "auth/LoginUsingEmailState.h"
#include "auth/PhoneField.h"
#include "auth/PhoneText.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/Bind.h"
#include "ui/ContentFit.h"

void RegisterUsingEmailUI::OnCreated() {
    Bind(registerButton, [this] { onRegisterButtonPressed.Invoke(); });
    Bind(loginButton,
         [] { AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginUsingEmailState>(); });
    Bind(emailField, &platform::InputField::onEndEdit, *this, &RegisterUsingEmailUI::CheckEmail);
    Bind(passwordField, &platform::InputField::onEndEdit, *this,
         &RegisterUsingEmailUI::CheckPassword);
    // The phone listens to every change rather than the end of editing, because the mask must
    // follow the typing.
    Bind(phoneField, &platform::InputField::onValueChanged, *this,
         &RegisterUsingEmailUI::MaskPhone);
}

std::string RegisterUsingEmailUI::getEmail() const {
    return emailField ? emailField->GetText() : "";
}

std::string RegisterUsingEmailUI::getPhone() const {
    // Drops the mask's brackets, dashes and spaces but keeps the plus and country code, which is
    // the form the request carries.
    return PhoneText::WithoutSeparators(phoneField ? phoneField->GetText() : "");
}

std::string RegisterUsingEmailUI::getPassword() const {
    return passwordField ? passwordField->GetText() : "";
}

bool RegisterUsingEmailUI::IsValidEmail(const std::string& email) {
    return FieldRules::IsValidEmail(email);
}

bool RegisterUsingEmailUI::IsValidPhone(const std::string& phone) {
    // Takes the masked text as it stands, since the rule counts significant digits only: a bare
    // "+7" leaves none.
    return FieldRules::IsLongEnoughPhone(phone);
}

bool RegisterUsingEmailUI::IsValidPass(const std::string& pass) {
    return FieldRules::IsValidPassword(pass);
}

bool RegisterUsingEmailUI::IsValidForm() const {
    // Reads the fields afresh instead of remembering earlier checks, so the result can't go stale.
    // A missing field reads as empty text.
    return IsValidPass(getPassword()) && IsValidPhone(phoneField ? phoneField->GetText() : "") &&
           IsValidEmail(getEmail());
}

void RegisterUsingEmailUI::UpdateRegisterButton() {
    if (auto* button = registerButton.Get()) {
        button->interactable = IsValidForm();
    }
}

void RegisterUsingEmailUI::SetOutline(platform::InputField* field, platform::Color color) {
    if (field == nullptr) {
        return;
    }
    // A field without an Outline component is left as it is.
    if (auto* outline = field->GetObject().GetComponent<platform::Outline>()) {
        outline->effectColor = color;
    }
}

void RegisterUsingEmailUI::ShowAlert(platform::Weak<platform::Text>& alert,
                                     const std::string& text) {
    if (platform::Text* label = alert.Get()) {
        label->SetText(text);
        label->GetObject().SetActive(true);
    }
}

void RegisterUsingEmailUI::HideAlert(platform::Weak<platform::Text>& alert) {
    if (platform::Text* label = alert.Get()) {
        // Only hides the label; the old text stays in it until the next ShowAlert.
        label->GetObject().SetActive(false);
    }
}

void RegisterUsingEmailUI::Refit(const platform::Weak<platform::ContentSizeFitter>& fit) {
    // Runs as a task of this view, so the view has to be active when this is called.
    StartTask(NormalizeContentSizeFilter(fit));
}

void RegisterUsingEmailUI::CheckEmail(const std::string& text) {
    if (IsValidEmail(text)) {
        SetOutline(emailField.Get(), kCorrect);
        HideAlert(emailAlert);
    } else {
        SetOutline(emailField.Get(), kWrong);
        ShowAlert(emailAlert, "* Введите корректный Email");
    }
    // Refit in both cases, because showing and hiding the alert each change the height the block
    // needs.
    Refit(emailBlock);
    UpdateRegisterButton();
}

void RegisterUsingEmailUI::CheckPassword(const std::string& text) {
    if (IsValidPass(text)) {
        SetOutline(passwordField.Get(), kCorrect);
        HideAlert(passwordAlert);
    } else {
        SetOutline(passwordField.Get(), kWrong);
        ShowAlert(passwordAlert, "* Слишком короткий Пароль");
    }
    Refit(passwordBlock);
    UpdateRegisterButton();
}

void RegisterUsingEmailUI::MaskPhone() {
    if (phoneField) {
        // Mask writes the text without a change event; otherwise the write would call this handler
        // again.
        PhoneField::Mask(phoneField, countryDropdown);
        UpdateRegisterButton();
    }
}

void RegisterUsingEmailUI::HANDLER_CountrySelect() {
    PhoneField::ResetToCountry(phoneField, countryDropdown);
}

// Marks each field the backend complained about. Entries for other field names are skipped, and if
// a field is listed twice the later text stays.
void RegisterUsingEmailUI::ValidationError(const std::vector<FieldClientError>& errorFields) {
    using Type = FieldClientError::ErrorType;
    for (const FieldClientError& error : errorFields) {
        if (error.field == "phoneNumber") {
            // Busy and Size have their own texts and any other type gets the general one: Busy on
            // "phoneNumber" says the number is already registered.
            std::string text = error.type == Type::Busy ? "* Такой номер ужe зарегистрирован"
                               : error.type == Type::Size ? "* Слишком короткий номер"
                                                          : "* Введите корректный номер";
            SetOutline(phoneField.Get(), kWrong);
            ShowAlert(phoneAlert, text);
            Refit(phoneBlock);
        } else if (error.field == "email") {
            std::string text = error.type == Type::Size ? "* Слишком короткий Email"
                               : error.type == Type::Busy ? "* Такой Email ужe зарегистрирован"
                                                          : "* Введите корректный Email";
            SetOutline(emailField.Get(), kWrong);
            ShowAlert(emailAlert, text);
            Refit(emailBlock);
        } else if (error.field == "password") {
            // A password has no Busy text, so that type falls to the general message.
            std::string text = error.type == Type::Size ? "* Слишком короткий пароль"
                                                        : "* Введите корректный пароль";
            SetOutline(passwordField.Get(), kWrong);
            ShowAlert(passwordAlert, text);
            Refit(passwordBlock);
        }
    }
    // Disabled even if the local rules accept the values, since the backend has just refused them.
    // The next edit that reaches UpdateRegisterButton decides again.
    if (auto* button = registerButton.Get()) {
        button->interactable = false;
    }
}

platform::FrameTask RegisterUsingEmailUI::NormalizeContentSizeFilter(
    platform::Weak<platform::ContentSizeFitter> fit) {
    return ContentFit::Refresh(std::move(fit));
}
