/*
 * Turns bytes into Base64 text, three bytes to four characters; the string_view form hands its
 * bytes to the span form.
 */
#include "platform/text/Base64.h"

namespace platform {

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    result.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        // The 24 bits are cut into four 6-bit indexes from the top: "Man" (77, 97, 110) gives 19,
        // 22, 5, 46, so "TWFu".
        const std::uint32_t group = (std::uint32_t{bytes[index]} << 16) |
                                    (std::uint32_t{bytes[index + 1]} << 8) | bytes[index + 2];
        result.push_back(alphabet[(group >> 18) & 0x3F]);
        result.push_back(alphabet[(group >> 12) & 0x3F]);
        result.push_back(alphabet[(group >> 6) & 0x3F]);
        result.push_back(alphabet[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - index;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" alone gives 19 and 16, then padding, so "TQ==".
        std::uint32_t group = std::uint32_t{bytes[index]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{bytes[index + 1]} << 8;
        }
        result.push_back(alphabet[(group >> 18) & 0x3F]);
        result.push_back(alphabet[(group >> 12) & 0x3F]);
        result.push_back(rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=');
        result.push_back('=');
    }
    return result;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                bytes.size()));
}

}  // namespace platform
