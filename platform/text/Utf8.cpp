/*
 * Checks, repairs, counts and re-encodes UTF-8 around one strict decoder. The loops over whole
 * strings call Next with a running offset until it reaches the size, so they agree on how far to
 * move after a bad sequence. Append does the reverse for a single code point, and lower-casing
 * passes each decoded character through GLib and back through Append.
 */
#include "platform/text/Utf8.h"

#include <glib.h>

namespace platform {

std::optional<char32_t> Utf8::Next(std::string_view text, std::size_t& offset) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(offset);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The first continuation byte's range excludes overlongs, surrogates and values past
    // U+10FFFF (RFC 3629 table, section 4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        // After E0, a second byte below A0 would give a value under U+0800, which fits in two
        // bytes. After ED, A0 would begin U+D800, the first surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        // F0 90 80 80 is U+10000, the lowest four-byte value, and F4 8F BF BF is U+10FFFF, the
        // highest.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Stray continuation bytes (80 to BF), C0, C1 and F5 to FF end up here.
        ++offset;
        return std::nullopt;
    }
    if (text.size() - offset < length) {
        ++offset;
        return std::nullopt;
    }
    for (std::size_t index = 1; index < length; ++index) {
        const unsigned char next = byte(offset + index);
        const unsigned char min = index == 1 ? low : 0x80;
        const unsigned char max = index == 1 ? high : 0xBF;
        if (next < min || next > max) {
            // Skips the lead byte alone, so what follows is read afresh: in E2 41 42 the "A" and
            // "B" still decode.
            ++offset;
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    offset += length;
    return codePoint;
}

bool Utf8::IsValid(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (!Next(text, offset)) {
            return false;
        }
    }
    return true;
}

std::string Utf8::Sanitize(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        if (Next(text, offset)) {
            result.append(text.substr(start, offset - start));
        } else {
            Append(result, replacementCharacter);
        }
    }
    return result;
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        // The result can be ignored, since offset moves on whether or not the sequence is well
        // formed.
        Next(text, offset);
        ++count;
    }
    return count;
}

void Utf8::Append(std::string& output, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = replacementCharacter;
    }
    // The limits are what 7, 11 and 16 bits can hold. U+00E9 takes the second form and becomes C3
    // A9.
    if (codePoint < 0x80) {
        output.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        output.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        output.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        output.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        output.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        output.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        output.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        output.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        output.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        output.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Utf8::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const std::optional<char32_t> c = Next(text, offset);
        if (!c) {
            out.append(text.substr(start, offset - start));
            continue;
        }
        // The byte length can change, so offsets into text do not fit the result: the Kelvin sign
        // U+212A takes three bytes, its lower case "k" one.
        Append(out, static_cast<char32_t>(g_unichar_tolower(static_cast<gunichar>(*c))));
    }
    return out;
}

bool Utf8::IsWhiteSpace(char32_t c) {
    // GLib does not count U+000B, U+0085 or U+FEFF as space, so they are tested here.
    return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xFEFF ||
           g_unichar_isspace(static_cast<gunichar>(c));
}

}  // namespace platform
