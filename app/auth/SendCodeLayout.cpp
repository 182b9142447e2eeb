/*
 * Builds the SMS code screen: a header, a heading and a form with one numeric field and a button.
 * The view is created first and then given the field and button it works with.
 */
#include "auth/AuthLayoutParts.h"
#include "auth/SendCodeUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/Parts.h"

SendCodeUI& SendCodeUI::Build(platform::Object& parent) {
    platform::Object& screen = Parts::Screen(parent, "SendCodeUI");
    auto& view = screen.AddComponent<SendCodeUI>();
    // Header is handed the view's own header member, so the view must exist by now.
    AuthLayoutParts::Header(screen, view.header);
    Parts::Title(screen, "Код из SMS");
    platform::Object& body = AuthLayoutParts::Body(screen, 56, 16);
    AuthLayoutParts::Heading(body, "Код из SMS", "Введите код, который мы отправили на ваш номер");
    platform::Object& form = AuthLayoutParts::Form(body, 32);
    Parts::Caption(form, "Код подтверждения");
    auto& input = Parts::Field(form, "inputField", "Например, 1234",
                               platform::InputContentType::IntegerNumber);
    // Leaves room for codes longer than the four digits of the hint.
    input.characterLimit = 8;
    auto& send = Parts::Button(form, "sendCodeButton", "Войти", Parts::kFormButton);
    view.sendCodeButton = &send;
    view.inputField = &input;
    Parts::FirstField(screen, input);
    Parts::PrimaryAction(screen, send);
    return view;
}
