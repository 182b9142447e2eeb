#pragma once

#include "platform/core/Weak.h"

namespace platform {
class Button;
}

// The balance screen's header.
class BalanceHead {
public:
    platform::Weak<platform::Button> prevStateButton;

    // The back button steps back in the profile tab's history.
    void Start();
};
