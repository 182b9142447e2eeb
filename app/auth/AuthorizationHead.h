#pragma once

#include "platform/core/Weak.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The header bar of the code and promo screens: a back button to the phone sign-in.
class AuthorizationHead {
public:
    void Start();

    platform::Weak<platform::Button> prevStateButton;
    platform::Weak<platform::Text> backButtonText;
};
