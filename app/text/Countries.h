#pragma once

#include <array>
#include <string>
#include <vector>

// The countries a phone number may belong to, in the order of the country dropdowns and of
// NumberFormatter::CountryCodes: one row per country, so its label, its calling code and
// the mask built from that code cannot drift apart.
class Countries {
public:
    struct Country {
        // The dropdown's option ("Россия +7").
        const char* label;
        // The prefix of every number of the country ("+7").
        const char* callingCode;
    };

    static const std::array<Country, 12>& All();
    // The dropdown's options, in table order.
    static std::vector<std::string> Labels();
    // Each calling code once, in table order ("+7", "+373", …).
    static std::vector<std::string> CallingCodes();
    // The calling code of the country at `index` of the table.
    static const char* CallingCode(int index);
};
