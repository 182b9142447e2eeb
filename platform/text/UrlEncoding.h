#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Percent-encoding of RFC 3986. Encoders keep only the unreserved characters
// (ALPHA DIGIT - . _ ~) and write every other byte of the UTF-8 text as %XX, so the result is
// safe in any query value or path segment, also for servers that treat ";" or "+" specially.
class UrlEncoding {
public:
    static std::string EncodeQueryValue(std::string_view value);
    static std::string EncodePathSegment(std::string_view segment);

    // nullopt for a "%" not followed by two hexadecimal digits. The query form also reads "+"
    // as a space, as HTML forms write it.
    static std::optional<std::string> DecodeQueryValue(std::string_view value);
    static std::optional<std::string> DecodePathSegment(std::string_view segment);

private:
    static std::string Encode(std::string_view text);
    static std::optional<std::string> Decode(std::string_view text, bool plusIsSpace);
};

}  // namespace platform
