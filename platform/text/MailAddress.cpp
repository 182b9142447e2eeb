/*
 * Accepts a text only if the whole of it is one mailbox, either a bare address or a display name
 * with the address in angle brackets, and gives back the address without comments or the white
 * space around its parts. Parse tries the two forms in turn, each with its own Parser. The parsing
 * methods share one position in the text: each consumes what it recognises and returns the text to
 * keep, or reports failure and leaves the position wherever it stopped. White space and comments
 * are skipped around each part, so callers need not do it between parts.
 */
#include "platform/text/MailAddress.h"

#include <cstddef>
#include <string_view>

#include "platform/text/Utf8.h"

namespace platform {

namespace {

bool IsWsp(char c) {
    return c == ' ' || c == '\t';
}

bool IsAsciiAtext(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // The dot is not in the set: DotAtom handles it between atoms, and an unquoted display name
    // such as J. Smith is refused because of it.
    return std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// Printable ASCII except the characters each context reserves.
bool IsCtext(char c) {
    // Leaves out 40, 41 and 92, the parentheses and the backslash, which Comment handles itself.
    // Bytes of 0x80 and above fail these range tests whether char is signed or not, and are left
    // to the UTF-8 check.
    return (c >= 33 && c <= 39) || (c >= 42 && c <= 91) || (c >= 93 && c <= 126);
}
bool IsQtext(char c) {
    // Leaves out 34 and 92, the closing quote and the backslash.
    return c == 33 || (c >= 35 && c <= 91) || (c >= 93 && c <= 126);
}
bool IsDtext(char c) {
    // Leaves out 91 to 93, the brackets and the backslash, so a domain literal has no escapes.
    return (c >= 33 && c <= 90) || (c >= 94 && c <= 126);
}
bool IsVchar(char c) {
    return c >= 33 && c <= 126;
}

// Recursive descent over one attempt; a failed attempt is discarded, never resumed.
class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    bool AtEnd() const { return position == text.size(); }

    // Rebuilds the address from its two halves, so "a (x) @ b" yields "a@b". A domain of a single
    // label is enough.
    std::optional<std::string> AddrSpec() {
        std::optional<std::string> local = LocalPart();
        if (!local || !Consume('@')) {
            return std::nullopt;
        }
        std::optional<std::string> domain = Domain();
        if (!domain) {
            return std::nullopt;
        }
        return *local + "@" + *domain;
    }

    // name-addr = [display-name] angle-addr; the display name is checked and dropped.
    std::optional<std::string> NameAddr() {
        // Each turn takes one word of the display name, quoted or plain. The loop ends at the
        // first character that starts neither, which must be '<'; with no display name that
        // happens on the first turn.
        while (true) {
            if (!SkipCfws()) {
                return std::nullopt;
            }
            if (Peek('"')) {
                if (!QuotedString()) {
                    return std::nullopt;
                }
            } else if (AtextLength() > 0) {
                while (const std::size_t length = AtextLength()) {
                    position += length;
                }
            } else {
                break;
            }
        }
        if (!Consume('<')) {
            return std::nullopt;
        }
        std::optional<std::string> address = AddrSpec();
        if (!address || !Consume('>') || !SkipCfws()) {
            return std::nullopt;
        }
        return address;
    }

private:
    bool Peek(char c) const { return position < text.size() && text[position] == c; }

    bool Consume(char c) {
        if (!Peek(c)) {
            return false;
        }
        ++position;
        return true;
    }

    // Bytes of one well-formed non-ASCII UTF-8 character at index, or 0.
    std::size_t Utf8NonAsciiLength(std::size_t index) const {
        // ASCII gives 0, so a character refused by an ASCII class cannot get in through the UTF-8
        // branch.
        if (index >= text.size() || static_cast<unsigned char>(text[index]) < 0x80) {
            return 0;
        }
        std::size_t next = index;
        return Utf8::Next(text, next) ? next - index : 0;
    }

    std::size_t AtextLength() const { return TextLength(IsAsciiAtext); }

    // Length of the character at position when it is in the ASCII class or non-ASCII UTF-8.
    template <class AsciiClass>
    std::size_t TextLength(AsciiClass isAscii) const {
        // Only measures; the caller moves the position. A length of 0 means that no allowed
        // character is here, and it ends or fails the caller's loop.
        if (position < text.size() && isAscii(text[position])) {
            return 1;
        }
        return Utf8NonAsciiLength(position);
    }

    // FWS = ([*WSP CRLF] 1*WSP). A fold's CRLF is dropped; its white space goes to kept.
    void SkipFws(std::string* kept = nullptr) {
        while (position < text.size()) {
            if (IsWsp(text[position])) {
                if (kept != nullptr) {
                    kept->push_back(text[position]);
                }
                ++position;
            } else if (text.substr(position, 2) == "\r\n" && position + 2 < text.size() &&
                       IsWsp(text[position + 2])) {
                // Steps over the CRLF alone, so the next turn handles the white space after it: a
                // quoted "a", CRLF, " b" becomes "a b". A CRLF without white space behind it stays
                // unread, and the parse then fails on it.
                position += 2;
            } else {
                break;
            }
        }
    }

    // Nested comments are tracked with a depth counter so hostile input cannot exhaust the stack.
    bool Comment() {
        // Must be entered at a '(', which makes depth 1 in the first turn, so the decrement cannot
        // go below zero. For "(a(b)c)" depth runs 1, 2, 1, 0. Text that ends while depth is above
        // 0 is malformed.
        std::size_t depth = 0;
        do {
            SkipFws();
            if (position >= text.size()) {
                return false;
            }
            const char c = text[position];
            if (c == '(') {
                ++depth;
                ++position;
            } else if (c == ')') {
                --depth;
                ++position;
            } else if (c == '\\') {
                if (!QuotedPair(nullptr)) {
                    return false;
                }
            } else if (const std::size_t length = TextLength(IsCtext)) {
                position += length;
            } else {
                return false;
            }
        } while (depth > 0);
        return true;
    }

    // CFWS, or nothing; false only for a malformed comment.
    bool SkipCfws() {
        while (true) {
            SkipFws();
            if (!Peek('(')) {
                return true;
            }
            if (!Comment()) {
                return false;
            }
        }
    }

    // quoted-pair = "\" (VCHAR / WSP); kept as written, since the address is yielded verbatim.
    bool QuotedPair(std::string* kept) {
        if (!Peek('\\') || position + 1 >= text.size()) {
            return false;
        }
        const char escaped = text[position + 1];
        // An escaped character may take several bytes and is consumed whole: a backslash before a
        // two-byte character moves the position by 3. A control character other than tab gives 0
        // and fails.
        const std::size_t length =
            IsVchar(escaped) || IsWsp(escaped) ? 1 : Utf8NonAsciiLength(position + 1);
        if (length == 0) {
            return false;
        }
        if (kept != nullptr) {
            kept->append(text.substr(position, 1 + length));
        }
        position += 1 + length;
        return true;
    }

    std::optional<std::string> DotAtom() {
        if (!SkipCfws()) {
            return std::nullopt;
        }
        const std::size_t start = position;
        while (true) {
            const std::size_t atomStart = position;
            while (const std::size_t length = AtextLength()) {
                position += length;
            }
            // An atom needs at least one character, which refuses a leading, trailing or doubled
            // dot. In "a..b" the second atom starts at the second dot, makes no progress and
            // fails.
            if (position == atomStart) {
                return std::nullopt;
            }
            if (!Consume('.')) {
                break;
            }
        }
        // Cut out before the trailing skip, so comments and spaces after the atom stay out of the
        // result.
        std::string atom(text.substr(start, position - start));
        if (!SkipCfws()) {
            return std::nullopt;
        }
        return atom;
    }

    std::optional<std::string> QuotedString() {
        if (!SkipCfws() || !Consume('"')) {
            return std::nullopt;
        }
        std::string quoted = "\"";
        while (true) {
            // White space inside the quotes belongs to the local part and is kept, unlike that
            // around them. The enclosing quotes are returned too, and empty quotes are accepted.
            SkipFws(&quoted);
            if (Consume('"')) {
                break;
            }
            if (Peek('\\')) {
                if (!QuotedPair(&quoted)) {
                    return std::nullopt;
                }
            } else if (const std::size_t length = TextLength(IsQtext)) {
                quoted.append(text.substr(position, length));
                position += length;
            } else {
                return std::nullopt;
            }
        }
        quoted.push_back('"');
        if (!SkipCfws()) {
            return std::nullopt;
        }
        return quoted;
    }

    // Checks only the characters between the brackets, not whether they form an IP address.
    std::optional<std::string> DomainLiteral() {
        if (!SkipCfws() || !Consume('[')) {
            return std::nullopt;
        }
        std::string literal = "[";
        while (true) {
            SkipFws(&literal);
            if (Consume(']')) {
                break;
            }
            const std::size_t length = TextLength(IsDtext);
            if (length == 0) {
                return std::nullopt;
            }
            literal.append(text.substr(position, length));
            position += length;
        }
        literal.push_back(']');
        if (!SkipCfws()) {
            return std::nullopt;
        }
        return literal;
    }

    std::optional<std::string> LocalPart() {
        // Has to come before the look at the next character, since a leading comment would hide
        // the quote. The skip that follows in the called method then finds nothing left.
        if (!SkipCfws()) {
            return std::nullopt;
        }
        return Peek('"') ? QuotedString() : DotAtom();
    }

    std::optional<std::string> Domain() {
        if (!SkipCfws()) {
            return std::nullopt;
        }
        return Peek('[') ? DomainLiteral() : DotAtom();
    }

    std::string_view text;
    // Only moves forward and never passes text.size(), which AtEnd relies on.
    std::size_t position = 0;
};

}  // namespace

std::optional<std::string> MailAddress::Parse(std::string_view text) {
    // mailbox = name-addr / addr-spec; the two forms differ only after their first word.
    Parser bare(text);
    // AtEnd refuses leftovers: "a@b c" holds a valid address but stops before the c.
    if (std::optional<std::string> address = bare.AddrSpec(); address && bare.AtEnd()) {
        return address;
    }
    // Starts again from the first character, as the failed attempt has moved its own position: for
    // "Ann <a@b>" it read Ann as a local part and stopped at the '<'.
    Parser named(text);
    if (std::optional<std::string> address = named.NameAddr(); address && named.AtEnd()) {
        return address;
    }
    return std::nullopt;
}

}  // namespace platform
