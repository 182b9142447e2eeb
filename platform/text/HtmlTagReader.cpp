/*
 * Finds where pieces of HTML markup end by walking the text with the HTML tokenizer's state rules,
 * without building a tree. The functions keep nothing between calls: each scan takes the text and
 * an offset and reports a new offset, so a caller can hop from one construct to the next. The two
 * raw text scans stop at the "<" of the closing tag, leaving it to be read as a tag, and give npos
 * when there is none. The tag and comment scans stop just past the construct, or at the end of the
 * text when it is not closed. Reading a tag also tallies its attributes and folds them into one
 * hash.
 */
#include "platform/text/HtmlTagReader.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Folds ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint64_t Hash(std::string_view text, bool foldCase) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would flip the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(foldCase ? Lower(c) : c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

bool HtmlTagReader::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal sizes are what make b[i] valid in the loop below.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Through the tokenizer's tag name and attribute states.
HtmlTagToken HtmlTagReader::ReadTag(std::string_view s, std::size_t begin, std::size_t nameStart) {
    // The text of the tag is counted from begin and the name from nameStart, so start tags and end
    // tags, whose names begin at different distances from the "<", go through the same code.
    HtmlTagToken tag;
    tag.begin = begin;
    std::size_t p = nameStart;
    while (p < s.size() && !IsSpace(s[p]) && s[p] != '/' && s[p] != '>') {
        ++p;
    }
    tag.name = s.substr(nameStart, p - nameStart);
    // The name is a slice of the source with no terminating zero, hence the lookup that takes a
    // length.
    tag.tag = gumbo_tagn_enum(tag.name.data(), static_cast<unsigned>(tag.name.size()));

    enum class State { BeforeName, Name, AfterName, BeforeValue, Unquoted, AfterQuoted, Solidus };
    State state = State::BeforeName;
    std::size_t nameBegin = 0;
    std::string_view attributeName;
    std::size_t valueBegin = 0;
    bool pending = false;  // an attribute whose value is still to come
    // Names seen so far, to drop repeats as the tokenizer does; a tag with more attributes
    // than this is cut anyway.
    std::array<std::string_view, 64> seen;
    // Closes the pending attribute with its value. It does nothing when none is pending, so a call
    // after the value has already been recorded cannot count the attribute twice.
    auto finishAttribute = [&](std::string_view value) {
        if (!pending) {
            return;
        }
        pending = false;
        // Once the array is full the search still covers its 64 names, but new ones are no longer
        // stored. From then on a repeat of an unstored name counts as distinct again, so
        // distinctAttributes is exact only up to 64.
        auto seenEnd = seen.begin() + std::min<std::size_t>(tag.distinctAttributes, seen.size());
        if (std::any_of(seen.begin(), seenEnd, [&](std::string_view name) {
                return EqualsIgnoreCase(name, attributeName);
            })) {
            return;
        }
        if (seenEnd != seen.end()) {
            *seenEnd = attributeName;
        }
        ++tag.distinctAttributes;
        // Names are folded and values are not, so A=x and a=x hash alike while a=X differs. The
        // results are added up, which makes the order irrelevant: a=1 b=2 gives the same total as
        // b=2 a=1. Dropped repeats never reach this point.
        std::uint64_t hash = Hash(attributeName, true) * 31 + Hash(value, false);
        tag.attributeHash += hash * 0x9E3779B97F4A7C15ull;
        // In the HTML standard these two encodings turn a MathML annotation-xml element into a
        // place where HTML content is parsed. The flag is set whatever the element's name is, so
        // that has to be checked separately.
        if (EqualsIgnoreCase(attributeName, "encoding") &&
            (EqualsIgnoreCase(value, "text/html") ||
             EqualsIgnoreCase(value, "application/xhtml+xml"))) {
            tag.htmlEncoding = true;
        }
    };
    auto startAttribute = [&](std::size_t at) {
        // An attribute still pending here had no value, as with a in "a b=1". It must be finished
        // first, while attributeName still holds its name. The total below counts repeats too,
        // unlike distinctAttributes.
        finishAttribute({});
        ++tag.attributes;
        nameBegin = at;
        pending = true;
    };
    auto complete = [&](std::size_t gt) {
        finishAttribute({});
        tag.end = gt + 1;
        tag.complete = true;
        tag.text = s.substr(begin, tag.end - begin);
        return tag;
    };
    // Some transitions change the state without moving p, so that the next state looks at the same
    // character. Each such state then moves on or returns, so the scan stays linear.
    while (p < s.size()) {
        const char c = s[p];
        switch (state) {
            case State::BeforeName:
                if (IsSpace(c)) {
                    ++p;
                } else if (c == '/') {
                    state = State::Solidus;
                    ++p;
                } else if (c == '>') {
                    return complete(p);
                } else {
                    // Anything else, '=' and quotes included, starts a name.
                    startAttribute(p);
                    state = State::Name;
                    ++p;
                }
                break;
            case State::Name:
                if (IsSpace(c) || c == '/' || c == '>' || c == '=') {
                    attributeName = s.substr(nameBegin, p - nameBegin);
                    if (c == '=') {
                        state = State::BeforeValue;
                        ++p;
                    } else {
                        // The character that ended the name is not consumed: AfterName decides
                        // whether it is a space, a solidus or the end of the tag.
                        state = State::AfterName;
                    }
                } else {
                    ++p;
                }
                break;
            case State::AfterName:
                if (IsSpace(c)) {
                    ++p;
                } else if (c == '/') {
                    state = State::Solidus;
                    ++p;
                } else if (c == '=') {
                    // Spaces may stand before the "=": in "a = 1" the attribute is still pending
                    // here and takes the value 1.
                    state = State::BeforeValue;
                    ++p;
                } else if (c == '>') {
                    return complete(p);
                } else {
                    startAttribute(p);
                    state = State::Name;
                    ++p;
                }
                break;
            case State::BeforeValue:
                if (IsSpace(c)) {
                    ++p;
                } else if (c == '"' || c == '\'') {
                    std::size_t close = s.find(c, p + 1);
                    if (close == npos) {
                        // With no closing quote the rest of the text belongs to the value. Moving
                        // p to the end leaves the loop, and the tag comes back incomplete without
                        // this attribute in its hash or distinct count.
                        p = s.size();
                        break;
                    }
                    finishAttribute(s.substr(p + 1, close - p - 1));
                    p = close + 1;
                    state = State::AfterQuoted;
                } else if (c == '>') {
                    return complete(p);
                } else {
                    valueBegin = p;
                    state = State::Unquoted;
                }
                break;
            case State::Unquoted:
                // A solidus does not end an unquoted value: "<a href=x/>" has the value "x/" and
                // is not self-closing.
                if (IsSpace(c) || c == '>') {
                    finishAttribute(s.substr(valueBegin, p - valueBegin));
                    if (c == '>') {
                        return complete(p);
                    }
                    state = State::BeforeName;
                }
                ++p;
                break;
            case State::AfterQuoted:
                if (IsSpace(c)) {
                    state = State::BeforeName;
                    ++p;
                } else if (c == '/') {
                    state = State::Solidus;
                    ++p;
                } else if (c == '>') {
                    return complete(p);
                } else {
                    // No space is needed after a closing quote: in a="1"b="2" the b is read again
                    // in BeforeName and starts a second attribute.
                    state = State::BeforeName;
                }
                break;
            case State::Solidus:
                if (c == '>') {
                    tag.selfClosing = true;
                    return complete(p);
                }
                // Only a solidus directly before ">" makes the tag self-closing. Anything else is
                // read again as if the solidus were a space, so in "<br / a>" it has no effect.
                state = State::BeforeName;
                break;
        }
    }
    // The text ran out inside the tag. The end is set, but complete and text are not, and an
    // attribute still pending is left out of the hash.
    tag.end = s.size();
    return tag;
}

namespace {

// "</name" followed by what ends a tag name, as the tokenizer leaves raw text on.
bool IsEndTagOf(std::string_view s, std::size_t lt, std::string_view name) {
    // Requiring a character after the name keeps the later reads in range, and means that
    // "</style" at the very end of the text closes nothing. It also rejects longer names:
    // "</styles>" does not end a style element.
    std::size_t after = lt + 2 + name.size();
    return after < s.size() && s[lt + 1] == '/' &&
           HtmlTagReader::EqualsIgnoreCase(s.substr(lt + 2, name.size()), name) &&
           (HtmlTagReader::IsSpace(s[after]) || s[after] == '/' || s[after] == '>');
}

}  // namespace

std::size_t HtmlTagReader::RawTextEnd(std::string_view s, std::size_t from, std::string_view name) {
    // Other end tags are skipped as text: in "a</b></style>" with the name "style", the match at 1
    // is rejected and 5 is returned.
    for (std::size_t lt = s.find("</", from); lt != npos; lt = s.find("</", lt + 1)) {
        if (IsEndTagOf(s, lt, name)) {
            return lt;
        }
    }
    return npos;
}

// Inside "<!--" a "<script" makes the next </script> part of the text, as the tokenizer's
// escaped states have it.
std::size_t HtmlTagReader::ScriptEnd(std::string_view s, std::size_t from) {
    // For "<!--<script></script></script>" scanned from 0, the inner "<script>" leads to
    // DoubleEscaped, the first "</script>" only back to Escaped, and the second one, at 21, is the
    // result. The DoubleEscaped states never return an end.
    enum class State {
        Data,
        LessThan,
        EscapeStart,
        EscapeStartDash,
        Escaped,
        EscapedDash,
        EscapedDashDash,
        EscapedLessThan,
        DoubleEscapeStart,
        DoubleEscaped,
        DoubleEscapedDash,
        DoubleEscapedDashDash,
        DoubleEscapedLessThan,
        DoubleEscapeEnd,
    };
    constexpr std::string_view kScript = "script";
    State state = State::Data;
    std::size_t matched = 0;  // letters of the name after "<" or "</" in the escaped states
    bool matches = false;     // and whether they still spell "script"
    auto startName = [&] {
        matched = 0;
        matches = true;
    };
    auto addLetter = [&](char c) {
        // The length test comes before the index, so a longer name such as "scripts" clears
        // matches instead of reading past the end of kScript.
        matches = matches && matched < kScript.size() && Lower(c) == kScript[matched];
        ++matched;
    };
    auto isScript = [&] { return matches && matched == kScript.size(); };
    std::size_t i = from;
    while (i < s.size()) {
        const char c = s[i];
        // Cleared when a state gives up on a character that the next state must see. In
        // "<</script>" the second "<" is read again as Data and opens the end tag; consumed, it
        // would be missed.
        bool consume = true;
        switch (state) {
            case State::Data:
                if (c == '<') {
                    state = State::LessThan;
                }
                break;
            case State::LessThan:
                if (c == '/') {
                    if (IsEndTagOf(s, i - 1, kScript)) {
                        return i - 1;
                    }
                    state = State::Data;
                } else if (c == '!') {
                    state = State::EscapeStart;
                } else {
                    state = State::Data;
                    consume = false;
                }
                break;
            case State::EscapeStart:
                state = c == '-' ? State::EscapeStartDash : State::Data;
                consume = c == '-';
                break;
            case State::EscapeStartDash:
                // The opening dashes count as closing ones too, so "<!-->" goes straight back to
                // Data.
                state = c == '-' ? State::EscapedDashDash : State::Data;
                consume = c == '-';
                break;
            case State::Escaped:
                if (c == '-') {
                    state = State::EscapedDash;
                } else if (c == '<') {
                    state = State::EscapedLessThan;
                }
                break;
            case State::EscapedDash:
                state = c == '-'   ? State::EscapedDashDash
                        : c == '<' ? State::EscapedLessThan
                                   : State::Escaped;
                break;
            case State::EscapedDashDash:
                state = c == '-'   ? State::EscapedDashDash
                        : c == '<' ? State::EscapedLessThan
                        : c == '>' ? State::Data
                                   : State::Escaped;
                break;
            case State::EscapedLessThan:
                if (c == '/') {
                    if (IsEndTagOf(s, i - 1, kScript)) {
                        return i - 1;
                    }
                    state = State::Escaped;
                } else if (IsAlpha(c)) {
                    startName();
                    state = State::DoubleEscapeStart;
                    // The first letter is left for DoubleEscapeStart, which adds it to the name;
                    // consumed here, "script" would never match.
                    consume = false;
                } else {
                    state = State::Escaped;
                    consume = false;
                }
                break;
            case State::DoubleEscapeStart:
                if (IsSpace(c) || c == '/' || c == '>') {
                    state = isScript() ? State::DoubleEscaped : State::Escaped;
                } else if (IsAlpha(c)) {
                    addLetter(c);
                } else {
                    state = State::Escaped;
                    consume = false;
                }
                break;
            case State::DoubleEscaped:
                if (c == '-') {
                    state = State::DoubleEscapedDash;
                } else if (c == '<') {
                    state = State::DoubleEscapedLessThan;
                }
                break;
            case State::DoubleEscapedDash:
                state = c == '-'   ? State::DoubleEscapedDashDash
                        : c == '<' ? State::DoubleEscapedLessThan
                                   : State::DoubleEscaped;
                break;
            case State::DoubleEscapedDashDash:
                state = c == '-'   ? State::DoubleEscapedDashDash
                        : c == '<' ? State::DoubleEscapedLessThan
                        : c == '>' ? State::Data
                                   : State::DoubleEscaped;
                break;
            case State::DoubleEscapedLessThan:
                if (c == '/') {
                    startName();
                    state = State::DoubleEscapeEnd;
                } else {
                    state = State::DoubleEscaped;
                    consume = false;
                }
                break;
            case State::DoubleEscapeEnd:
                if (IsSpace(c) || c == '/' || c == '>') {
                    state = isScript() ? State::Escaped : State::DoubleEscaped;
                } else if (IsAlpha(c)) {
                    addLetter(c);
                } else {
                    state = State::DoubleEscaped;
                    consume = false;
                }
                break;
        }
        if (consume) {
            ++i;
        }
    }
    return npos;
}

// The first "-->" (even "<!-->") or "--!>", or the end of the text.
std::size_t HtmlTagReader::CommentEnd(std::string_view s, std::size_t lt) {
    // The search starts at the opening dashes, two past the "<", so "<!-->" ends at lt + 5.
    std::size_t close = s.find("-->", lt + 2);
    // This one starts after the opening dashes: "<!--!>" does not close itself, and the comment
    // goes on.
    std::size_t bang = s.find("--!>", lt + 4);
    std::size_t end =
        std::min(close == npos ? s.size() : close + 3, bang == npos ? s.size() : bang + 4);
    return end;
}

// Ends just past the first ">", even one within quotes, since such a comment has no inner syntax.
std::size_t HtmlTagReader::BogusCommentEnd(std::string_view s, std::size_t from) {
    std::size_t gt = s.find('>', from);
    return gt == npos ? s.size() : gt + 1;
}

}  // namespace platform
