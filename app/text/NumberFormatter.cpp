/*
 * Reformats a phone number from scratch on each call, so text that already carries a mask can be
 * passed in again. GetFormatNumber picks the country's routine, which builds a ladder of ten
 * masks, one for each possible count of digits. Format then strips the text to its digits, takes
 * the mask for that count and lets ApplyMask fill it. Example: "+7 (9123" becomes the digits 9123
 * and then "+7 (912) 3".
 */
#include "text/NumberFormatter.h"

#include "text/Countries.h"

namespace {

// The enumerator's value is the row number in the Countries table, so the enum and the table must
// keep the same order.
std::string_view Prefix(NumberFormatter::CountryCodes country) {
    return Countries::CallingCode(static_cast<int>(country));
}

// Copies the text without any occurrence of `part`, in a single pass: pieces that come together
// after a removal are not searched again. `part` must not be empty, since the search would then
// stay at the same position forever.
std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (true) {
        const std::size_t found = text.find(part, position);
        if (found == std::string_view::npos) {
            result.append(text.substr(position));
            return result;
        }
        result.append(text.substr(position, found - position));
        position = found + part.size();
    }
}

}  // namespace

// The index comes from a dropdown and may be out of range, hence the comparison with the
// enumerators' values and the empty result by default.
std::optional<std::string> NumberFormatter::GetFormatNumber(std::string_view number,
                                                            int countryIndex) {
    switch (countryIndex) {
        case static_cast<int>(CountryCodes::RU):
        case static_cast<int>(CountryCodes::KZ):
            // Kazakhstan shares "+7" and with it the Russian masks.
            return FormatNumberToRUFormat(number);
        case static_cast<int>(CountryCodes::MD):
            return FormatNumberToMDFormat(number);
        case static_cast<int>(CountryCodes::AM):
            return FormatNumberToAMFormat(number);
        case static_cast<int>(CountryCodes::BY):
            return FormatNumberToBYFormat(number);
        case static_cast<int>(CountryCodes::UA):
            return FormatNumberToUAFormat(number);
        case static_cast<int>(CountryCodes::TJ):
            return FormatNumberToTJFormat(number);
        case static_cast<int>(CountryCodes::TM):
            return FormatNumberToTMFormat(number);
        case static_cast<int>(CountryCodes::AZ):
            return FormatNumberToAZFormat(number);
        case static_cast<int>(CountryCodes::GE):
            return FormatNumberToGEFormat(number);
        case static_cast<int>(CountryCodes::KG):
            return FormatNumberToKGFormat(number);
        case static_cast<int>(CountryCodes::UZ):
            return FormatNumberToUZFormat(number);
        default:
            return std::nullopt;
    }
}

std::string NumberFormatter::FormatNumberToRUFormat(std::string_view number) {
    // The entry at index n has n + 1 digit places. The area code closes only when a fourth digit
    // arrives, so three digits end without a bracket.
    static constexpr Tails tails = {
        " (#",        " (##",         " (###",         " (###) #",        " (###) ##",
        " (###) ###", " (###) ###-#", " (###) ###-##", " (###) ###-##-#", " (###) ###-##-##",
    };
    return FormatWithLadder(number, Prefix(CountryCodes::RU), tails, true);
}

std::string NumberFormatter::FormatNumberToMDFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::MD));
}

std::string NumberFormatter::FormatNumberToAMFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::AM));
}

std::string NumberFormatter::FormatNumberToBYFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::BY));
}

std::string NumberFormatter::FormatNumberToUAFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::UA));
}

std::string NumberFormatter::FormatNumberToTJFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::TJ));
}

std::string NumberFormatter::FormatNumberToTMFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::TM));
}

std::string NumberFormatter::FormatNumberToAZFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::AZ));
}

std::string NumberFormatter::FormatNumberToGEFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::GE));
}

std::string NumberFormatter::FormatNumberToKGFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::KG));
}

std::string NumberFormatter::FormatNumberToUZFormat(std::string_view number) {
    return FormatWithCommonLadder(number, Prefix(CountryCodes::UZ));
}

// Example for "+373": the eight digits 12345678 take the tail at index 7 and give "+373 (12)
// 345-67-8".
std::string NumberFormatter::FormatWithCommonLadder(std::string_view number,
                                                    std::string_view prefix) {
    // The area code has two digits up to nine digits in all and three at exactly ten.
    static constexpr Tails tails = {
        " (#",         " (##",         " (##) #",        " (##) ##",        " (##) ###",
        " (##) ###-#", " (##) ###-##", " (##) ###-##-#", " (##) ###-##-##", " (###) ###-##-##",
    };
    return FormatWithLadder(number, prefix, tails, false);
}

std::string NumberFormatter::FormatWithLadder(std::string_view number, std::string_view prefix,
                                              const Tails& tails, bool russianRules) {
    // The ladder holds views into these strings, so they must stay alive and unchanged until
    // Format returns. Its result is a string of its own.
    std::array<std::string, 10> masks;
    Ladder ladder;
    for (std::size_t index = 0; index < tails.size(); ++index) {
        masks[index] = std::string(prefix).append(tails[index]);
        ladder[index] = masks[index];
    }
    return Format(number, prefix, ladder, russianRules);
}

std::string NumberFormatter::Format(std::string_view number, std::string_view prefix,
                                    const Ladder& ladder, bool russianRules) {
    // The prefix has to go while its plus sign is still there. If the separators went first, the 7
    // of "+7" would be counted as a digit of the number.
    std::string digits = RemoveAll(number, prefix);
    for (const std::string_view separator : {"+", "(", ")", "-", " "}) {
        digits = RemoveAll(digits, separator);
    }
    // Anything else a field let through is dropped too, so the parse below cannot fail.
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });

    // Nothing but the prefix, separators or other characters was entered. Returning here also
    // keeps digits.size() - 1 below from wrapping around.
    if (digits.empty()) {
        return std::string(prefix);
    }
    // A lone 7 typed into an empty field is the country code, not the number's first digit.
    if (russianRules && number == "7") {
        // The test looks at the raw text, not at the digits: "+7 (7" also leaves a single 7 but
        // goes on to the mask and stays "+7 (7".
        return "+7";
    }
    // The Russian number is cut to its first ten digits, so an eleventh keystroke has no effect.
    if (russianRules && digits.size() > ladder.size()) {
        digits.resize(ladder.size());
    }
    // For the other countries a number longer than the longest mask comes back exactly as it was
    // entered, without any mask.
    if (digits.size() > ladder.size()) {
        return std::string(number);
    }
    // At most ten digits, so the value fits and leading zeros drop out as in an integer parse.
    std::int64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
    }
    // The mask is chosen by the count of digits typed, leading zeros included, although the value
    // itself no longer holds them.
    return ApplyMask(value, ladder[digits.size() - 1]);
}

// Example: the digits 012 arrive as 12 with the mask "+7 (###". The last two places take 2 and 1,
// the first is erased, and the result is "+7 (12".
std::string NumberFormatter::ApplyMask(std::int64_t value, std::string_view mask) {
    // Digits fill the places from the right; places left over on the left stay empty, and 0 has
    // no significant digit at all.
    std::string result(mask);
    // Going from the end takes the digits in the order that value % 10 yields them, and an erased
    // place moves only characters already handled.
    for (std::size_t index = result.size(); index-- > 0;) {
        if (result[index] != '#') {
            continue;
        }
        if (value > 0) {
            result[index] = static_cast<char>('0' + value % 10);
            value /= 10;
        } else {
            result.erase(index, 1);
        }
    }
    return result;
}
