/*
 * Builds the widget tree of the e-mail registration screen and hands its parts to the view.
 * MakeBlock makes the same caption, field and alert group for e-mail, phone and password, and
 * Build places the country dropdown between the first two. Build then copies the pointers into the
 * view's fields, through which the view later checks input and shows errors.
 */
#include "auth/AuthLayoutParts.h"
#include "auth/RegisterUsingEmailUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "text/Countries.h"
#include "ui/Bind.h"
#include "ui/Parts.h"

using platform::Object;

namespace {

// A field with its caption and its alert; the block's height follows the alert.
struct FieldBlock {
    // The view refits this after its alert is shown or hidden.
    platform::ContentSizeFitter* fitter;
    platform::InputField* field;
    platform::Text* alert;
};

// The name is a prefix for the objects of the block: "email" gives "emailBlock", "emailField" and
// "emailAlert".
FieldBlock MakeBlock(Object& form, const std::string& name, const std::string& caption,
                     const std::string& placeholder, platform::InputContentType type) {
    Object& block = Parts::Node(form, name + "Block");
    Parts::Column(block, 4);
    auto& fitter = block.AddComponent<platform::ContentSizeFitter>();
    fitter.SetVerticalFit(platform::FitMode::MinSize);
    Parts::Caption(block, caption);
    auto& field = Parts::Field(block, name + "Field", placeholder, type);
    auto& alert = Parts::Label(block, name + "Alert", "", {Theme::kSmallSize, Theme::kError});
    Parts::FixHeight(alert, 18);
    // The alert starts empty and inactive; the view's ShowAlert sets its text and activates it.
    alert.GetObject().SetActive(false);
    return {&fitter, &field, &alert};
}

}  // namespace

RegisterUsingEmailUI& RegisterUsingEmailUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "RegisterUsingEmailUI");
    auto& view = screen.AddComponent<RegisterUsingEmailUI>();
    Parts::Title(screen, "Регистрация");
    Object& body = AuthLayoutParts::Body(screen, 0, 40);
    AuthLayoutParts::Heading(body, "Регистрация", "Email, телефон и пароль для входа");
    Object& form = AuthLayoutParts::Form(body, 8);

    FieldBlock email =
        MakeBlock(form, "email", "Email", "name@example.ru", platform::InputContentType::Email);
    Parts::Caption(form, "Страна");
    auto& country = platform::UiFactory::Choice(form, "countryDropdown", Countries::Labels());
    Parts::FixHeight(country, 48);
    FieldBlock phone = MakeBlock(form, "phone", "Номер телефона", "+7 (000) 000-00-00",
                                 platform::InputContentType::Phone);
    // Starts with the bare calling code, written without a change event.
    phone.field->SetTextWithoutNotify("+7");
    FieldBlock password = MakeBlock(form, "password", "Пароль", "Не короче 4 символов",
                                    platform::InputContentType::Password);

    auto& registerButton =
        Parts::Button(form, "registerButton", "Зарегистрироваться", Parts::kFormButton);
    // Stays disabled until the view's UpdateRegisterButton finds all three fields valid.
    registerButton.interactable = false;
    auto& login = Parts::Button(form, "loginButton", "Уже есть аккаунт? Войти", Parts::kFormLink);

    // The view was added before its widgets existed, so its fields are filled only here. OnCreated
    // binds handlers through them and needs them set by then.
    view.registerButton = &registerButton;
    view.loginButton = &login;
    view.emailField = email.field;
    view.phoneField = phone.field;
    view.passwordField = password.field;
    view.emailBlock = email.fitter;
    view.phoneBlock = phone.fitter;
    view.passwordBlock = password.fitter;
    view.emailAlert = email.alert;
    view.phoneAlert = phone.alert;
    view.passwordAlert = password.alert;
    view.countryDropdown = &country;
    // The dropdown is wired here, while the handlers of the buttons and text fields are bound in
    // the view's OnCreated.
    Bind(country.onValueChanged, view, &RegisterUsingEmailUI::HANDLER_CountrySelect);
    Parts::PrimaryAction(screen, registerButton);
    return view;
}
