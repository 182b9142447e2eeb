/*
 * Formats the phone field for the country chosen in the dropdown, from the typed text in Mask and
 * from empty text in ResetToCountry. Both write without notifying, so a change listener that calls
 * Mask is not triggered again by its own edit.
 */
#include "auth/PhoneField.h"

#include "platform/core/Object.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "text/NumberFormatter.h"

namespace PhoneField {

namespace {

int CountryIndex(const platform::Weak<platform::Dropdown>& country) {
    const platform::Dropdown* dropdown = country.Get();
    // Without a dropdown the first country, index 0, is assumed.
    return dropdown != nullptr ? dropdown->Value() : 0;
}

void Write(platform::InputField& input, const std::string& text) {
    input.SetTextWithoutNotify(text);
    // Masking can change the text's length, so the caret goes to the end, even after an edit in
    // the middle.
    input.SetCaretPosition(input.Length());
}

}  // namespace

std::string Mask(const platform::Weak<platform::InputField>& field,
                 const platform::Weak<platform::Dropdown>& country) {
    platform::InputField* input = field.Get();
    if (input == nullptr) {
        return "";
    }
    const std::string typed = input->GetText();
    // If the formatter gives no result, the typed text is kept as it is.
    const std::string masked =
        NumberFormatter::GetFormatNumber(typed, CountryIndex(country)).value_or(typed);
    Write(*input, masked);
    return masked;
}

void ResetToCountry(const platform::Weak<platform::InputField>& field,
                    const platform::Weak<platform::Dropdown>& country) {
    if (platform::InputField* input = field.Get()) {
        Write(*input, NumberFormatter::GetFormatNumber("", CountryIndex(country)).value_or(""));
    }
}

}  // namespace PhoneField
