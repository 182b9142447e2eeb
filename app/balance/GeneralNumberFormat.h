#pragma once

#include <string>

// Numbers as the device writes them for people: up to 7 significant digits, no trailing
// zeros, the decimal separator of the process locale (balances, prices on screen). Never for
// the wire: the provider's sums are written by Amount::PriceText.
class GeneralNumberFormat {
public:
    // The coin that follows a balance in rich text.
    static constexpr const char* kCoinIcon = "<size=25><sprite index=0></size>";

    static std::string Text(float value);
};
