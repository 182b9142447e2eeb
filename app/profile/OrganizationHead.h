#pragma once

#include "platform/core/Weak.h"

namespace platform {
class Button;
}

// The organization screen's header.
class OrganizationHead {
public:
    platform::Weak<platform::Button> prevStateButton;

    // The back button steps back in the profile tab's history.
    void Start();
};
