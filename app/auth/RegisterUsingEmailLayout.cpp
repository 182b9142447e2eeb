#include "auth/AuthLayoutParts.h"
#include "auth/Countries.h"
#include "auth/RegisterUsingEmailUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/LayoutTools.h"
#include "ui/Theme.h"

using platform::Object;
using platform::UiFactory;

namespace {

// A field with its caption and its alert; the block's height follows the alert.
struct FieldBlock {
    platform::ContentSizeFitter* fitter;
    platform::InputField* field;
    platform::Text* alert;
};

FieldBlock MakeBlock(Object& form, const std::string& name, const std::string& caption,
                     const std::string& placeholder, platform::InputContentType type) {
    Object& block = UiFactory::Node(form, name + "Block");
    auto& layout = block.AddComponent<platform::VerticalLayoutGroup>();
    layout.spacing = 4;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    auto& fitter = block.AddComponent<platform::ContentSizeFitter>();
    fitter.verticalFit = platform::FitMode::MinSize;
    AuthLayoutParts::Caption(block, caption);
    auto& field =
        AuthLayoutParts::Field(block, name + "Field", placeholder, static_cast<int>(type));
    auto& alert = UiFactory::Label(block, name + "Alert", "", Theme::kSmallSize, Theme::kError);
    LayoutTools::PreferHeight(alert, 18);
    alert.GetObject().SetActive(false);
    return {&fitter, &field, &alert};
}

}  // namespace

RegisterUsingEmailUI& RegisterUsingEmailUI::Build(Object& parent) {
    Object& screen = AuthLayoutParts::Screen(parent, "RegisterUsingEmailUI");
    auto& view = screen.AddComponent<RegisterUsingEmailUI>();
    AuthLayoutParts::Heading(screen, "Регистрация", "Email, телефон и пароль для входа", 40);
    Object& form = AuthLayoutParts::Form(screen, 214);

    FieldBlock email =
        MakeBlock(form, "email", "Email", "name@example.ru", platform::InputContentType::Email);
    AuthLayoutParts::Caption(form, "Страна");
    auto& country = UiFactory::Choice(form, "countryDropdown", CountryOptions());
    LayoutTools::PreferHeight(country, 48);
    FieldBlock phone = MakeBlock(form, "phone", "Номер телефона", "+7 (000) 000-00-00",
                                 platform::InputContentType::Phone);
    phone.field->SetTextWithoutNotify("+7");
    FieldBlock password = MakeBlock(form, "password", "Пароль", "Не короче 4 символов",
                                    platform::InputContentType::Password);

    auto& registerButton =
        AuthLayoutParts::PrimaryButton(form, "registerButton", "Зарегистрироваться");
    registerButton.interactable = false;
    auto& login = AuthLayoutParts::LinkButton(form, "loginButton", "Уже есть аккаунт? Войти");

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
    platform::Weak<RegisterUsingEmailUI> weakView(view);
    country.onValueChanged.AddListener([weakView](int) {
        if (RegisterUsingEmailUI* v = weakView.Get()) {
            v->HANDLER_CountrySelect();
        }
    });
    return view;
}
