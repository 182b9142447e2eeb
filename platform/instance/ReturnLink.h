#pragma once

#include <string>
#include <string_view>

namespace platform {

// The link the payment provider sends the user back with once a payment is done. It carries
// nothing but "come back": the new balance arrives with the next profile fetch.
class ReturnLink {
public:
    static constexpr std::string_view kLink = "vemo://main";
    static constexpr std::string_view kScheme = "vemo";

    // Exactly the link, byte for byte: no query, fragment, path or other case.
    static bool Is(std::string_view text);
    // Whether `text` is a link of the application's own scheme (what the desktop passes on).
    static bool HasOwnScheme(std::string_view text);
    // `text` fit for one log line: printable ASCII kept, other bytes as \xNN, cut short.
    static std::string Printable(std::string_view text);
};

}  // namespace platform
