#include "auth/AuthLayoutParts.h"
#include "auth/LoginUsingEmailUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

LoginUsingEmailUI& LoginUsingEmailUI::Build(platform::Object& parent) {
    platform::Object& screen = AuthLayoutParts::Screen(parent, "LoginUsingEmailUI");
    auto& view = screen.AddComponent<LoginUsingEmailUI>();
    AuthLayoutParts::Heading(screen, "Вход по Email", "Введите адрес электронной почты и пароль",
                             56);
    platform::Object& form = AuthLayoutParts::Form(screen, 250);
    AuthLayoutParts::Caption(form, "Email");
    auto& email = AuthLayoutParts::Field(form, "emailField", "name@example.ru",
                                         static_cast<int>(platform::InputContentType::Email));
    AuthLayoutParts::Caption(form, "Пароль");
    auto& password = AuthLayoutParts::Field(form, "passwordField", "Пароль",
                                            static_cast<int>(platform::InputContentType::Password));
    auto& login = AuthLayoutParts::PrimaryButton(form, "loginButton", "Войти");
    login.interactable = false;
    auto& phone =
        AuthLayoutParts::LinkButton(form, "loginUsingPhoneButton", "Войти по номеру телефона");
    view.loginButton = &login;
    view.loginUsingPhoneButton = &phone;
    view.emailField = &email;
    view.passwordField = &password;
    return view;
}
