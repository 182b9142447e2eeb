#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// RFC 5322 mailbox parser in strict mode (no obsolete syntax), with RFC 6532 UTF-8 allowed in
// atoms, quoted strings, comments and domain literals.
class MailAddress {
public:
    // One mailbox, either a bare addr-spec or "display name <addr-spec>", with optional comments
    // and folding white space around its parts. Yields the bare addr-spec: the local part and
    // domain as written (quotes and quoted pairs kept, line folds removed), without comments or
    // surrounding white space. nullopt for anything else: groups, lists, malformed text.
    static std::optional<std::string> Parse(std::string_view text);
};

}  // namespace platform
