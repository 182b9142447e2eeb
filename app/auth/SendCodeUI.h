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

// The code screen: the user types the code received by SMS.
class SendCodeUI : public ScreenView<SendCodeUI> {
public:
    std::string TypeName() const override { return "SendCodeUI"; }

    static SendCodeUI& Build(platform::Object& parent);

    // The code as typed, untrimmed.
    std::string GetCode() const;
    // Empties the code (listeners are told).
    void ResetCode();

    platform::Weak<platform::Button> sendCodeButton;
    platform::Event<> onSendCodeButtonPressed;
    platform::Weak<platform::InputField> inputField;
    AuthorizationHead header;

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnFrame() override;
};
