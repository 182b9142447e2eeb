/*
 * Builds the phone sign-in screen and hands its controls to a LoginUI component. The form is
 * filled from top to bottom: country, number, privacy policy, SMS button and the two links to the
 * e-mail screens. Only once the controls exist are they stored in the view, whose methods reach
 * them through those fields.
 */
#include "auth/AuthLayoutParts.h"
#include "auth/LoginUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "text/Countries.h"
#include "ui/Bind.h"
#include "ui/Parts.h"

using platform::Object;
using platform::UiFactory;

LoginUI& LoginUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "LoginUI");
    auto& view = screen.AddComponent<LoginUI>();
    Parts::Title(screen, "Вход");
    Object& body = AuthLayoutParts::Body(screen, 0, 56);
    AuthLayoutParts::Heading(body, "Вход", "Войдите по номеру телефона: мы пришлём код в SMS");
    Object& form = AuthLayoutParts::Form(body, 28);

    Parts::Caption(form, "Страна");
    auto& country = UiFactory::Choice(form, "countryDropdown", Countries::Labels());
    Parts::FixHeight(country, 48);

    Parts::Caption(form, "Номер телефона");
    auto& input =
        Parts::Field(form, "inputField", "+7 (000) 000-00-00", platform::InputContentType::Phone);
    input.SetTextWithoutNotify("+7");

    Object& policyRow = Parts::Node(form, "policy");
    Parts::FixHeight(policyRow, 44);
    auto& toggle = Parts::Checkbox(policyRow, "policyToggle", "Я принимаю");
    // The checkbox has a fixed width of 130 units and the link takes the row from 128 on, so a
    // change to one number calls for a change to the other.
    Parts::Rect(toggle).SetFixed({0, 0.5f}, {0, 0}, {130, 40});
    auto& link = Parts::Button(policyRow, "policyLink", "политику конфиденциальности",
                               {Theme::kTransparent, Theme::kPrimary, 8, Theme::kSmallSize});
    Parts::Rect(link).SetStretch({.left = 128, .top = 2, .bottom = 2});

    auto& getSms = Parts::Button(form, "getSmsButton", "Получить код", Parts::kFormButton);
    // Disabled at first, as the policy is not yet accepted; LoginUI::CheckNumberAndPolicy enables
    // it once the number is long enough and the policy is ticked.
    getSms.interactable = false;

    Parts::Gap(form, 8);
    auto& email = Parts::Button(form, "loginUsingEmailButton", "Войти по Email", Parts::kFormLink);
    auto& registerButton =
        Parts::Button(form, "registerUsingEmailButton", "Регистрация по Email", Parts::kFormLink);

    // LoginUI::OnCreated binds its handlers through these fields, so each one has to be filled by
    // the time it runs.
    view.getSmsButton = &getSms;
    view.policyToggle = &toggle;
    view.countryDropdown = &country;
    view.policyLink = &link;
    view.loginUsingEmailButton = &email;
    view.registerUsingEmailButton = &registerButton;
    view.inputField = &input;
    // The dropdown is the one control wired here rather than in OnCreated. A new choice discards
    // the typed number and restarts the field for that country.
    Bind(country.onValueChanged, view, &LoginUI::HANDLER_CountrySelect);
    Parts::FirstField(screen, input);
    Parts::PrimaryAction(screen, getSms);
    return view;
}
