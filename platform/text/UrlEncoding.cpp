/*
 * Turns text into percent-encoded form and back, one byte at a time. Both public encoders share
 * one routine, so a query value and a path segment come out the same. The two decoders share
 * another and differ only in whether "+" becomes a space. Nothing is kept between calls.
 */
#include "platform/text/UrlEncoding.h"

namespace platform {

namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string UrlEncoding::EncodeQueryValue(std::string_view value) {
    return Encode(value);
}

std::string UrlEncoding::EncodePathSegment(std::string_view segment) {
    return Encode(segment);
}

std::optional<std::string> UrlEncoding::DecodeQueryValue(std::string_view value) {
    return Decode(value, true);
}

std::optional<std::string> UrlEncoding::DecodePathSegment(std::string_view segment) {
    return Decode(segment, false);
}

std::string UrlEncoding::Encode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    // Worst case: each byte grows to three characters, so the loop does not reallocate.
    result.reserve(text.size() * 3);
    for (const char c : text) {
        if (IsUnreserved(c)) {
            result.push_back(c);
        } else {
            // A plain char may be negative, and shifting it would index before digits. As
            // unsigned, 0xC3 splits into 12 and 3 and is written %C3.
            const auto byte = static_cast<unsigned char>(c);
            result.push_back('%');
            result.push_back(digits[byte >> 4]);
            result.push_back(digits[byte & 0x0F]);
        }
    }
    return result;
}

std::optional<std::string> UrlEncoding::Decode(std::string_view text, bool plusIsSpace) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (c == '%') {
            // index is below the size here, so the subtraction cannot wrap. A trailing "%4" leaves
            // 2 and fails.
            if (text.size() - index < 3) {
                return std::nullopt;
            }
            const int high = HexValue(text[index + 1]);
            const int low = HexValue(text[index + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "%2F" gives 2 * 16 + 15 = 47, the slash.
            result.push_back(static_cast<char>(high * 16 + low));
            index += 2;
        } else if (c == '+' && plusIsSpace) {
            result.push_back(' ');
        } else {
            result.push_back(c);
        }
    }
    return result;
}

}  // namespace platform
