/*
 * Builds the promo code screen, with one text field and a button, and connects them to the view.
 * The header is built straight into the view's header member, so the view is added before it.
 */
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
    Parts::Title(screen, "Промокод");
    platform::Object& body = AuthLayoutParts::Body(screen, 56, 16);
    AuthLayoutParts::Heading(body, "Промокод",
                             "Есть промокод? Введите его и получите бонусные баллы. "
                             "Нет кода — просто продолжите");
    platform::Object& form = AuthLayoutParts::Form(body, 32);
    Parts::Caption(form, "Промокод");
    // Plain text input, because promo codes hold letters as well as digits.
    auto& input = Parts::Field(form, "inputField", "Например, WELCOME100",
                               platform::InputContentType::Standard);
    // Labelled as "continue" because the same button also serves users without a code; the state
    // then skips the promo dialog.
    auto& send = Parts::Button(form, "sendPromoButton", "Продолжить", Parts::kFormButton);
    view.sendPromoButton = &send;
    view.inputField = &input;
    Parts::FirstField(screen, input);
    Parts::PrimaryAction(screen, send);
    return view;
}
