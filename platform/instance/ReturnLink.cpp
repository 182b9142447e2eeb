/*
 * Tests text against the application's link, exactly or by scheme alone, and escapes untrusted
 * bytes for logging.
 */
#include "platform/instance/ReturnLink.h"

#include <cctype>
#include <cstdio>

namespace platform {

namespace {
constexpr std::size_t kPrintableLimit = 80;
}

bool ReturnLink::Is(std::string_view text) {
    return text == kLink;
}

bool ReturnLink::HasOwnScheme(std::string_view text) {
    // Schemes compare without case; the rest is the running instance's to judge.
    if (text.size() <= kScheme.size() || text[kScheme.size()] != ':') {
        return false;
    }
    // "VEMO:x" passes, "vemo" alone does not. The cast matters because tolower is undefined for
    // negative values; kScheme itself must stay lower case.
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

std::string ReturnLink::Printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kPrintableLimit; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, as \x5c, so an escape in the output cannot be mistaken for
        // literal text.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (text.size() > kPrintableLimit) {
        out += "…";
    }
    return out;
}

}  // namespace platform
