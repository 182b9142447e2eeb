#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Toggle;
}  // namespace platform

// Makes the button or toggle on its object click ("ButtonSound") on every tap or change.
// The sound stays bound when the screen rebinds the control's own listeners.
class ButtonSoundTrigger : public platform::Component {
public:
    std::string TypeName() const override { return "ButtonSoundTrigger"; }
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static void Click();

    platform::Weak<platform::Button> button;
    platform::Weak<platform::Toggle> toggle;
    platform::ListenerId listener = 0;
};
