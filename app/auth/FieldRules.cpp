/*
 * Judges what was typed into the sign-in forms, with no state beyond a phone pattern that is built
 * once and reused.
 */
#include "auth/FieldRules.h"

#include <optional>

#include "auth/PhoneText.h"
#include "platform/text/MailAddress.h"
#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"
#include "text/Countries.h"

bool FieldRules::IsValidEmail(const std::string& email) {
    if (platform::Utf8::Length(email) <= 3) {
        return false;
    }
    const std::optional<std::string> address = platform::MailAddress::Parse(email);
    return address.has_value() && *address == email;
}

bool FieldRules::IsLongEnoughPhone(const std::string& phone) {
    // "+7 (916) 123-45-67" is reduced to 9161234567, ten characters, and passes; with one digit
    // fewer it fails.
    return platform::Utf8::Length(PhoneText::SignificantDigits(phone)) > 9;
}

bool FieldRules::IsWellFormedPhone(const std::string& phone) {
    // Built on the first call only, so the country table is read once and later calls just match.
    static const platform::Regex pattern = [] {
        std::string codes;
        for (const std::string& code : Countries::CallingCodes()) {
            if (!codes.empty()) {
                codes += '|';
            }
            // Copies from the second character on, leaving out the code's plus because the pattern
            // supplies an escaped one: "+7" and "+375" join as "7|375".
            codes.append(code, 1);
        }
        return platform::Regex("^((\\+(" + codes + "))+([0-9]){8,10})$");
    }();
    return pattern.FullMatch(phone);
}

bool FieldRules::IsValidPassword(const std::string& password) {
    return platform::Utf8::Length(password) > 3;
}
