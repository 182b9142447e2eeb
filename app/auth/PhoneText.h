#pragma once

#include <string>

// Phone-number text rules shared by the sign-in and registration screens.
namespace PhoneText {

// Removes every "(", ")", "-" and " "; the "+" and the country code stay.
std::string WithoutSeparators(const std::string& text);
// What remains once "+7", then "+", "(", ")", "-" and " " are removed (FieldRules counts it).
std::string SignificantDigits(const std::string& text);

}  // namespace PhoneText
