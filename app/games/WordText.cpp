#include "games/WordText.h"

#include <optional>

#include "platform/text/Utf8.h"

namespace {

char32_t LowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    // А..Я to а..я, and Ѐ..Џ (Ё among them) to ѐ..џ.
    if (c >= 0x410 && c <= 0x42F) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    return c;
}

bool IsWhiteSpace(char32_t c) {
    return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string WordText::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const std::optional<char32_t> c = platform::Utf8::Next(text, offset);
        if (!c) {
            out.append(text.substr(start, offset - start));
            continue;
        }
        platform::Utf8::Append(out, LowerCodePoint(*c));
    }
    return out;
}

bool WordText::EqualIgnoringCase(std::string_view a, std::string_view b) {
    return ToLower(a) == ToLower(b);
}

bool WordText::IsBlank(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::optional<char32_t> c = platform::Utf8::Next(text, offset);
        if (!c || !IsWhiteSpace(*c)) {
            return false;
        }
    }
    return true;
}
