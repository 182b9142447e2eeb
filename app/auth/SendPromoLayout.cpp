#include "auth/AuthLayoutParts.h"
#include "auth/SendPromoUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

SendPromoUI& SendPromoUI::Build(platform::Object& parent) {
    platform::Object& screen = AuthLayoutParts::Screen(parent, "SendPromoUI");
    auto& view = screen.AddComponent<SendPromoUI>();
    AuthLayoutParts::Header(screen, view.header);
    AuthLayoutParts::Heading(screen, "Промокод",
                             "Есть промокод? Введите его и получите бонусные баллы. "
                             "Нет кода — просто продолжите",
                             72);
    platform::Object& form = AuthLayoutParts::Form(screen, 270);
    AuthLayoutParts::Caption(form, "Промокод");
    auto& input = AuthLayoutParts::Field(form, "inputField", "Например, WELCOME100",
                                         static_cast<int>(platform::InputContentType::Standard));
    auto& send = AuthLayoutParts::PrimaryButton(form, "sendPromoButton", "Продолжить");
    view.sendPromoButton = &send;
    view.inputField = &input;
    return view;
}
