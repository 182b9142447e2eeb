/*
 * Builds the e-mail sign-in screen from the shared layout parts and stores its controls in a
 * LoginUsingEmailUI. Parts appear in the order they are added, and their events are wired by the
 * view's OnCreated, not here.
 */
#include "auth/AuthLayoutParts.h"
#include "auth/LoginUsingEmailUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/Parts.h"

LoginUsingEmailUI& LoginUsingEmailUI::Build(platform::Object& parent) {
    platform::Object& screen = Parts::Screen(parent, "LoginUsingEmailUI");
    auto& view = screen.AddComponent<LoginUsingEmailUI>();
    Parts::Title(screen, "Вход по Email");
    platform::Object& body = AuthLayoutParts::Body(screen, 0, 56);
    AuthLayoutParts::Heading(body, "Вход по Email", "Введите адрес электронной почты и пароль");
    platform::Object& form = AuthLayoutParts::Form(body, 28);
    Parts::Caption(form, "Email");
    auto& email =
        Parts::Field(form, "emailField", "name@example.ru", platform::InputContentType::Email);
    Parts::Caption(form, "Пароль");
    auto& password =
        Parts::Field(form, "passwordField", "Пароль", platform::InputContentType::Password);
    auto& login = Parts::Button(form, "loginButton", "Войти", Parts::kFormButton);
    // Both fields start empty, so the button starts disabled; UpdateLoginButton decides again at
    // each edit.
    login.interactable = false;
    auto& phone =
        Parts::Button(form, "loginUsingPhoneButton", "Войти по номеру телефона", Parts::kFormLink);
    // The view's bindings and getters depend on these fields; until a text field is set, its
    // getter returns an empty string.
    view.loginButton = &login;
    view.loginUsingPhoneButton = &phone;
    view.emailField = &email;
    view.passwordField = &password;
    Parts::PrimaryAction(screen, login);
    return view;
}
