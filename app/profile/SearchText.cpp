/*
 * Matches typed text against titles held as UTF-8. Matches puts both strings through Normalize,
 * which trims and then lower-cases, and looks for one inside the other.
 */
#include "profile/SearchText.h"

#include "platform/text/Utf8.h"

std::string SearchText::ToLower(std::string_view text) {
    return platform::Utf8::ToLower(text);
}

std::string SearchText::Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // From the front, code point by code point.
    while (begin < end) {
        std::size_t next = begin;
        const std::optional<char32_t> c = platform::Utf8::Next(text, next);
        if (!c || !platform::Utf8::IsWhiteSpace(*c)) {
            break;
        }
        begin = next;
    }
    // From the back: find the start of the last code point.
    while (end > begin) {
        std::size_t start = end - 1;
        // Steps back over continuation bytes (10xxxxxx) to the lead byte: for "a" followed by E3
        // 80 80, start goes from 3 to 1.
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        std::size_t probe = start;
        const std::optional<char32_t> c = platform::Utf8::Next(text, probe);
        // A decode that stops short of end means stray bytes follow the code point; trimming stops
        // there, so they are kept.
        if (!c || probe != end || !platform::Utf8::IsWhiteSpace(*c)) {
            break;
        }
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

bool SearchText::Matches(std::string_view title, std::string_view input) {
    if (title.empty()) {
        return false;
    }
    // A title of white space alone passes the check above but normalizes to empty, so only a blank
    // input matches it.
    return Normalize(title).find(Normalize(input)) != std::string::npos;
}
