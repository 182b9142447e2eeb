#pragma once

#include "auth/CodeEntryScreen.h"

namespace platform {
class Object;
}  // namespace platform

// The code screen: the user types the code received by SMS.
class SendCodeUI : public CodeEntryScreen<SendCodeUI> {
public:
    std::string TypeName() const override { return "SendCodeUI"; }

    static SendCodeUI& Build(platform::Object& parent);

    platform::Weak<platform::Button> sendCodeButton;
    platform::Event<> onSendCodeButtonPressed;

protected:
    void OnCreated() override { Prepare(sendCodeButton, onSendCodeButtonPressed); }
};
