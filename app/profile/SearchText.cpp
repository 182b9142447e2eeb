#include "profile/SearchText.h"

#include "platform/text/Utf8.h"

char32_t SearchText::LowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    if (c < 0xC0) {
        return c;
    }
    // Latin-1: À..Þ except ×.
    if (c <= 0xDE) {
        return c == 0xD7 ? c : c + 0x20;
    }
    // Latin Extended-A: upper case at even code points, with the odd runs of 0139..0148
    // and 0179..017E; İ (0130) and ı (0131) are left alone.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
            return c;
        }
        if (c == 0x178) {
            return 0xFF;  // Ÿ
        }
        const bool oddRuns = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return ((c % 2 == 1) == oddRuns) ? c + 1 : c;
    }
    // Greek capitals (without the gap at 03A2).
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) {
        return c + 0x20;
    }
    // Cyrillic: Ѐ..Џ (Ё among them), А..Я.
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 0x20;
    }
    // Cyrillic pairs (upper case even): Ѡ..ҁ, Ҋ..ӿ apart from the odd run Ӂ..Ӎ; Ӏ maps to ӏ.
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return c % 2 == 0 ? c + 1 : c;
    }
    if (c == 0x4C0) {
        return 0x4CF;
    }
    if (c >= 0x4C1 && c <= 0x4CE) {
        return c % 2 == 1 ? c + 1 : c;
    }
    return c;
}

bool SearchText::IsWhiteSpace(char32_t c) {
    return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string SearchText::ToLower(std::string_view text) {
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

std::string SearchText::Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // From the front, code point by code point.
    while (begin < end) {
        std::size_t next = begin;
        const std::optional<char32_t> c = platform::Utf8::Next(text, next);
        if (!c || !IsWhiteSpace(*c)) {
            break;
        }
        begin = next;
    }
    // From the back: find the start of the last code point.
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        std::size_t probe = start;
        const std::optional<char32_t> c = platform::Utf8::Next(text, probe);
        if (!c || probe != end || !IsWhiteSpace(*c)) {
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
    return Normalize(title).find(Normalize(input)) != std::string::npos;
}
