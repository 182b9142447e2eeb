/*
 * Checks that the URL encoders and decoders undo each other. The input is first encoded as raw
 * text and must come back through either decoder. It is then taken as text already encoded, and
 * whatever the path decoder accepts is encoded and checked once more.
 */
#include "FuzzUrlEncoding.h"

#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/text/UrlEncoding.h"

using platform::UrlEncoding;

namespace {

// Admits "%" without looking at the two digits after it; a malformed escape has to show up when
// the value is decoded.
bool IsUnreservedOrEscape(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '%';
}

void CheckEncoded(std::string_view original, const std::string& encoded) {
    for (const char c : encoded) {
        FuzzCheck(IsUnreservedOrEscape(c), "an encoded value holds only unreserved characters");
    }
    // Both decoders can be applied to either encoder's output because "+" was ruled out above: a
    // space has to be written as an escape, which both read alike.
    const std::optional<std::string> query = UrlEncoding::DecodeQueryValue(encoded);
    FuzzCheck(query && *query == original, "an encoded query value decodes to itself");
    const std::optional<std::string> path = UrlEncoding::DecodePathSegment(encoded);
    FuzzCheck(path && *path == original, "an encoded path segment decodes to itself");
}

}  // namespace

int FuzzUrlEncoding(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckEncoded(text, UrlEncoding::EncodeQueryValue(text));
    CheckEncoded(text, UrlEncoding::EncodePathSegment(text));

    const std::optional<std::string> query = UrlEncoding::DecodeQueryValue(text);
    const std::optional<std::string> path = UrlEncoding::DecodePathSegment(text);
    // The two forms differ only in "+", never in what is well formed.
    FuzzCheck(query.has_value() == path.has_value(), "both decoders accept the same text");
    if (path) {
        FuzzCheck(path->size() <= text.size(), "decoding never lengthens text");
        CheckEncoded(*path, UrlEncoding::EncodePathSegment(*path));
    }
    // Only the sizes can be compared: "a+b" has a space in one result and a plus in the other, but
    // three bytes in both.
    if (query) {
        FuzzCheck(query->size() == path->size(), "'+' decodes to one byte");
    }
    return 0;
}
