#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing above U+10FFFF.
class Utf8 {
public:
    static constexpr char32_t replacementCharacter = U'\uFFFD';

    // Decodes the code point at offset and moves offset past it. An ill-formed sequence yields
    // nullopt and moves offset past one byte, so a loop always ends. offset must be < size.
    static std::optional<char32_t> Next(std::string_view text, std::size_t& offset);

    static bool IsValid(std::string_view text);
    // text with every ill-formed byte replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);
    // Number of code points; each ill-formed byte counts as one.
    static std::size_t Length(std::string_view text);
    // Appends the encoding of codePoint (U+FFFD for a surrogate or a value above U+10FFFF).
    static void Append(std::string& output, char32_t codePoint);

    // Lower case, code point by code point, by Unicode's simple case mapping (GLib's tables);
    // ill-formed bytes pass through unchanged.
    static std::string ToLower(std::string_view text);
    // Unicode white space (Zs, Zl, Zp, the ASCII controls \t..\r, U+0085) and the byte-order
    // mark, which a pasted title may carry.
    static bool IsWhiteSpace(char32_t c);
};

}  // namespace platform
