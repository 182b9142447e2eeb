#pragma once

#include <string>

// The device-side check of the registration form's e-mail field.
class EmailCheck {
public:
    // True for more than three characters that form exactly one bare RFC 5322 addr-spec: a
    // display name, angle brackets, comments or surrounding spaces make it false.
    static bool IsValidEmail(const std::string& email);
};
