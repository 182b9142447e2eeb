/*
 * Lowers text by decoding each UTF-8 sequence to a code point, mapping it and encoding it again.
 * Bytes that do not form a sequence are copied unchanged, so broken input neither fails nor loses
 * data. The search lowers both strings and then compares bytes.
 */
#include "Utf8.h"

namespace {

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The two Cyrillic ranges lie at different distances from their small letters: U+0410 becomes
// U+0430, but U+0401 becomes U+0451.
char32_t LowerLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    if (c >= 0x0410 && c <= 0x042F) {  // А..Я
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) {  // Ѐ..Џ, Ё among them
        return c + 0x50;
    }
    return c;
}

}  // namespace

std::string Utf8::Lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the length; 0 marks a byte that cannot start a
        // sequence.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(text[i]);  // not UTF-8: kept as it is
            ++i;
            continue;
        }
        // The mask drops the length bits: for two bytes 0xFF >> 3 is 0x1F. Thus D0 81 gives 0x10,
        // then 0x401, which is lowered to 0x451 and written as D1 91.
        char32_t c = length == 1 ? byte : byte & (0xFF >> (length + 1));
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only the first byte is given up, so a good character right after a broken one is
            // still decoded.
            out.push_back(text[i]);
            ++i;
            continue;
        }
        Append(out, LowerLetter(c));
        i += length;
    }
    return out;
}

bool Utf8::ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
    // An empty needle is found in every haystack.
    return Lower(haystack).find(Lower(needle)) != std::string::npos;
}
