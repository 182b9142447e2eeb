#pragma once

#include "platform/core/Weak.h"

namespace platform {
class Text;
}

// The user's coin balance on the balance screen.
class BalanceSection {
public:
    platform::Weak<platform::Text> balance;

    // Shows the held profile's balance with the coin icon; nothing before a profile is held.
    void Start();
};
