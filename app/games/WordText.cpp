/*
 * Lower-cases words, compares them in that form and tests for blank text one code point at a time.
 */
#include "games/WordText.h"

#include <optional>

#include "platform/text/Utf8.h"

std::string WordText::ToLower(std::string_view text) {
    return platform::Utf8::ToLower(text);
}

bool WordText::EqualIgnoringCase(std::string_view a, std::string_view b) {
    return ToLower(a) == ToLower(b);
}

bool WordText::IsBlank(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::optional<char32_t> c = platform::Utf8::Next(text, offset);
        // Ill-formed bytes count as content, so such text is not blank.
        if (!c || !platform::Utf8::IsWhiteSpace(*c)) {
            return false;
        }
    }
    return true;
}
