#include "auth/AuthLayoutParts.h"
#include "auth/Countries.h"
#include "auth/LoginUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "ui/LayoutTools.h"
#include "ui/Theme.h"

using platform::Object;
using platform::UiFactory;

LoginUI& LoginUI::Build(Object& parent) {
    Object& screen = AuthLayoutParts::Screen(parent, "LoginUI");
    auto& view = screen.AddComponent<LoginUI>();
    AuthLayoutParts::Heading(screen, "Вход", "Войдите по номеру телефона: мы пришлём код в SMS",
                             56);
    Object& form = AuthLayoutParts::Form(screen, 250);

    AuthLayoutParts::Caption(form, "Страна");
    auto& country = UiFactory::Choice(form, "countryDropdown", CountryOptions());
    LayoutTools::PreferHeight(country, 48);

    AuthLayoutParts::Caption(form, "Номер телефона");
    auto& input = AuthLayoutParts::Field(form, "inputField", "+7 (000) 000-00-00",
                                         static_cast<int>(platform::InputContentType::Phone));
    input.SetTextWithoutNotify("+7");

    Object& policyRow = UiFactory::Node(form, "policy");
    LayoutTools::PreferHeight(policyRow, 44);
    auto& toggle = UiFactory::Checkbox(policyRow, "policyToggle", "Я принимаю");
    LayoutTools::Rect(toggle).SetFixed({0, 0.5f}, {0, 0}, {130, 40});
    auto& link = UiFactory::TextButton(policyRow, "policyLink", "политику конфиденциальности",
                                       {255, 255, 255, 0}, Theme::kPrimary, 8, Theme::kSmallSize);
    LayoutTools::Rect(link).SetStretch({.left = 128, .top = 2, .bottom = 2});

    auto& getSms = AuthLayoutParts::PrimaryButton(form, "getSmsButton", "Получить код");
    getSms.interactable = false;

    Object& gap = UiFactory::Node(form, "gap");
    LayoutTools::PreferHeight(gap, 8);
    auto& email = AuthLayoutParts::LinkButton(form, "loginUsingEmailButton", "Войти по Email");
    auto& registerButton =
        AuthLayoutParts::LinkButton(form, "registerUsingEmailButton", "Регистрация по Email");

    view.getSmsButton = &getSms;
    view.policyToggle = &toggle;
    view.countryDropdown = &country;
    view.policyLink = &link;
    view.loginUsingEmailButton = &email;
    view.registerUsingEmailButton = &registerButton;
    view.inputField = &input;
    platform::Weak<LoginUI> weakView(view);
    country.onValueChanged.AddListener([weakView](int) {
        if (LoginUI* v = weakView.Get()) {
            v->HANDLER_CountrySelect();
        }
    });
    return view;
}
