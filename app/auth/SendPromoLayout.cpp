#include "auth/AuthLayoutParts.h"
#include "auth/SendPromoUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/Parts.h"

SendPromoUI& SendPromoUI::Build(platform::Object& parent) {
    platform::Object& screen = Parts::Screen(parent, "SendPromoUI");
    auto& view = screen.AddComponent<SendPromoUI>();
    AuthLayoutParts::Header(screen, view.header);
    AuthLayoutParts::Heading(screen, "Промокод",
                             "Есть промокод? Введите его и получите бонусные баллы. "
                             "Нет кода — просто продолжите",
                             72);
    platform::Object& form = AuthLayoutParts::Form(screen, 270);
    Parts::Caption(form, "Промокод");
    auto& input = Parts::Field(form, "inputField", "Например, WELCOME100",
                               platform::InputContentType::Standard);
    auto& send = Parts::Button(form, "sendPromoButton", "Продолжить", Parts::kFormButton);
    view.sendPromoButton = &send;
    view.inputField = &input;
    return view;
}
