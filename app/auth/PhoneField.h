#pragma once

#include <string>

#include "platform/core/Weak.h"

namespace platform {
class Dropdown;
class InputField;
}  // namespace platform

// A phone field kept masked as the number of the country chosen in its dropdown (the phone
// sign-in and the registration screens). Each writes the field without a change event and
// leaves the caret at the end.
namespace PhoneField {

// Masks what the field holds; returns the masked text (empty without a field).
std::string Mask(const platform::Weak<platform::InputField>& field,
                 const platform::Weak<platform::Dropdown>& country);
// Resets the field to the chosen country's bare calling code.
void ResetToCountry(const platform::Weak<platform::InputField>& field,
                    const platform::Weak<platform::Dropdown>& country);

}  // namespace PhoneField
