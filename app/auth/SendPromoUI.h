#pragma once

#include <string>

#include "auth/AuthorizationHead.h"
#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Button;
class InputField;
class Object;
}  // namespace platform

// The promo step after a sign-in: type a code for bonus coins, or continue without one.
class SendPromoUI : public ScreenView<SendPromoUI> {
public:
    std::string TypeName() const override { return "SendPromoUI"; }

    static SendPromoUI& Build(platform::Object& parent);

    std::string GetCode() const;
    void ResetCode();

    platform::Weak<platform::Button> sendPromoButton;
    platform::Event<> onSendPromoButtonPressed;
    platform::Weak<platform::InputField> inputField;
    AuthorizationHead header;

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnFrame() override;
};
