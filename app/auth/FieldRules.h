#pragma once

#include <string>

// The checks the sign-in and registration forms make on what the user typed. Every length
// counts characters as the user sees them, not bytes: a three-letter Cyrillic password is
// three characters, though six bytes.
class FieldRules {
public:
    // True for more than three characters that form exactly one bare RFC 5322 addr-spec: a
    // display name, angle brackets, comments or surrounding spaces make it false.
    static bool IsValidEmail(const std::string& email);
    // More than nine characters left once "+7", then "+", "(", ")", "-" and " " are removed:
    // a number long enough to send.
    static bool IsLongEnoughPhone(const std::string& phone);
    // A calling code of the country table and 8 to 10 digits, nothing between or around
    // them ("+79161234567"): a number the backend can send a code to.
    static bool IsWellFormedPhone(const std::string& phone);
    // More than three characters.
    static bool IsValidPassword(const std::string& password);
};
