#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Masks what the user types into a phone field as the chosen country's number, on every edit.
class NumberFormatter {
public:
    // The country dropdowns list the countries in this order (the Countries table), so their
    // index is a CountryCodes.
    enum class CountryCodes {
        RU = 0,
        KZ = 1,
        MD = 2,
        AM = 3,
        BY = 4,
        UA = 5,
        TJ = 6,
        TM = 7,
        AZ = 8,
        GE = 9,
        KG = 10,
        UZ = 11,
    };

    // The masked text for the country at countryIndex; nullopt for an index outside 0-11. An
    // empty number yields the bare calling-code prefix.
    static std::optional<std::string> GetFormatNumber(std::string_view number, int countryIndex);

private:
    // Masks for 1 to 10 digits; "#" is a digit place, anything else is written as is. A
    // country's ladder is its calling code (from the Countries table) before each tail.
    using Ladder = std::array<std::string_view, 10>;
    using Tails = std::array<std::string_view, 10>;

    static std::string FormatNumberToRUFormat(std::string_view number);
    static std::string FormatNumberToMDFormat(std::string_view number);
    static std::string FormatNumberToAMFormat(std::string_view number);
    static std::string FormatNumberToBYFormat(std::string_view number);
    static std::string FormatNumberToUAFormat(std::string_view number);
    static std::string FormatNumberToTJFormat(std::string_view number);
    static std::string FormatNumberToTMFormat(std::string_view number);
    static std::string FormatNumberToAZFormat(std::string_view number);
    static std::string FormatNumberToGEFormat(std::string_view number);
    static std::string FormatNumberToKGFormat(std::string_view number);
    static std::string FormatNumberToUZFormat(std::string_view number);

    // The steps shared by every country; the "+7" routine passes russianRules for its lone-"7"
    // and ten-digit rules.
    static std::string Format(std::string_view number, std::string_view prefix,
                              const Ladder& ladder, bool russianRules);
    // The ladder of the three- and four-digit calling codes, with the prefix put in front.
    static std::string FormatWithCommonLadder(std::string_view number, std::string_view prefix);
    static std::string FormatWithLadder(std::string_view number, std::string_view prefix,
                                        const Tails& tails, bool russianRules);
    static std::string ApplyMask(std::int64_t value, std::string_view mask);
};
