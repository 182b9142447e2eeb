#pragma once

#include "auth/CodeEntryScreen.h"

namespace platform {
class Object;
}  // namespace platform

// The promo step after a sign-in: type a code for bonus coins, or continue without one.
class SendPromoUI : public CodeEntryScreen<SendPromoUI> {
public:
    std::string TypeName() const override { return "SendPromoUI"; }

    static SendPromoUI& Build(platform::Object& parent);

    platform::Weak<platform::Button> sendPromoButton;
    platform::Event<> onSendPromoButtonPressed;

protected:
    void OnCreated() override { Prepare(sendPromoButton, onSendPromoButtonPressed); }
};
