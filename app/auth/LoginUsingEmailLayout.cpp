#include "auth/AuthLayoutParts.h"
#include "auth/LoginUsingEmailUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/Parts.h"

LoginUsingEmailUI& LoginUsingEmailUI::Build(platform::Object& parent) {
    platform::Object& screen = Parts::Screen(parent, "LoginUsingEmailUI");
    auto& view = screen.AddComponent<LoginUsingEmailUI>();
    AuthLayoutParts::Heading(screen, "Вход по Email", "Введите адрес электронной почты и пароль",
                             56);
    platform::Object& form = AuthLayoutParts::Form(screen, 250);
    Parts::Caption(form, "Email");
    auto& email =
        Parts::Field(form, "emailField", "name@example.ru", platform::InputContentType::Email);
    Parts::Caption(form, "Пароль");
    auto& password =
        Parts::Field(form, "passwordField", "Пароль", platform::InputContentType::Password);
    auto& login = Parts::Button(form, "loginButton", "Войти", Parts::kFormButton);
    login.interactable = false;
    auto& phone =
        Parts::Button(form, "loginUsingPhoneButton", "Войти по номеру телефона", Parts::kFormLink);
    view.loginButton = &login;
    view.loginUsingPhoneButton = &phone;
    view.emailField = &email;
    view.passwordField = &password;
    return view;
}
