#pragma once

#include <string>

#include "platform/core/Weak.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform

// The coin balance and the way to the balance screen; not offered on the iOS player.
class ProfileBalanceSection {
public:
    static constexpr const char* kCoinIcon = "<size=25><sprite index=0></size>";

    platform::Weak<platform::Text> balance;
    platform::Weak<platform::Button> balanceButton;
    platform::Weak<platform::Object> sectionObject;

    void Start();
    void Refresh();

    // The general number format: up to 7 significant digits, no trailing zeros, the
    // decimal separator of the process locale.
    static std::string FormatBalance(float value);
};
