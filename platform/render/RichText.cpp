/*
 * Turns tagged text into a list of styled spans. Parser walks the text from tag to tag: ApplyTag
 * recognises a tag, AddText stores the text before it in the style that held until then, and the
 * tag then changes the style for what follows. Character references are decoded after the tags
 * have been split off, so "&lt;b&gt;" shows as "<b>" and never becomes a tag. The value parsers
 * return nullopt for input they do not accept, which makes ApplyTag refuse the tag and leaves it
 * in the text.
 */
#include "platform/render/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text/HtmlCharacterReferences.h"

namespace platform {

namespace {

// Writes one code point as one to four bytes. Surrogates and values above 0x10FFFF have no valid
// UTF-8 form and become U+FFFD first. Example: U+20AC is below 0x10000, so it takes three bytes,
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct NamedReference {
    std::string_view name;
    char32_t codePoint;
};

// The references lesson texts and server messages use most, found without asking the parser;
// any other name HTML defines comes from its full table.
constexpr NamedReference kNamedReferences[] = {
    {"amp", U'&'},         {"lt", U'<'},          {"gt", U'>'},          {"quot", U'"'},
    {"apos", U'\''},       {"nbsp", U'\u00A0'},   {"laquo", U'\u00AB'},  {"raquo", U'\u00BB'},
    {"mdash", U'\u2014'},  {"ndash", U'\u2013'},  {"hellip", U'\u2026'}, {"copy", U'\u00A9'},
    {"reg", U'\u00AE'},    {"deg", U'\u00B0'},    {"plusmn", U'\u00B1'}, {"times", U'\u00D7'},
    {"middot", U'\u00B7'}, {"bull", U'\u2022'},   {"trade", U'\u2122'},  {"euro", U'\u20AC'},
    {"lsquo", U'\u2018'},  {"rsquo", U'\u2019'},  {"ldquo", U'\u201C'},  {"rdquo", U'\u201D'},
    {"bdquo", U'\u201E'},  {"sbquo", U'\u201A'},  {"shy", U'\u00AD'},    {"sect", U'\u00A7'},
    {"para", U'\u00B6'},   {"minus", U'\u2212'},  {"divide", U'\u00F7'}, {"micro", U'\u00B5'},
    {"frac12", U'\u00BD'}, {"frac14", U'\u00BC'}, {"frac34", U'\u00BE'}, {"sup2", U'\u00B2'},
    {"sup3", U'\u00B3'},   {"le", U'\u2264'},     {"ge", U'\u2265'},     {"ne", U'\u2260'},
    {"asymp", U'\u2248'},  {"infin", U'\u221E'},  {"larr", U'\u2190'},   {"rarr", U'\u2192'},
    {"uarr", U'\u2191'},   {"darr", U'\u2193'},   {"ensp", U'\u2002'},   {"emsp", U'\u2003'},
    {"thinsp", U'\u2009'}, {"numero", U'\u2116'}, {"ordm", U'\u00BA'},   {"alpha", U'\u03B1'},
    {"beta", U'\u03B2'},   {"gamma", U'\u03B3'},  {"delta", U'\u03B4'},  {"mu", U'\u03BC'},
};

// What browsers show for &#128; to &#159;: the Windows-1252 characters older editors meant.
constexpr char32_t kWindows1252[32] = {
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178',
};

// The longest reference body: 31 letters of a name, or "#x" and a long run of digits.
constexpr std::size_t kLongestReference = 33;

// Decodes one reference starting at text[at] == '&'; returns its length, 0 when it is none.
std::size_t DecodeReferenceAt(std::string_view text, std::size_t at, std::string& out) {
    // The distance counts the '&', so a body has at most 32 characters. "&;" is turned away here
    // too, which is what lets body[0] be read below.
    std::size_t semicolon = text.find(';', at + 1);
    if (semicolon == std::string_view::npos || semicolon - at > kLongestReference ||
        semicolon == at + 1) {
        return 0;
    }
    std::string_view body = text.substr(at + 1, semicolon - at - 1);
    if (body[0] == '#') {
        bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return 0;
        }
        std::uint32_t value = 0;
        auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // The digits must reach the semicolon, so "&#12a;" stays literal. A number too large for
        // 32 bits still passes, because from_chars consumes its digits and reports the overflow in
        // ec.
        if (end != digits.data() + digits.size()) {
            return 0;
        }
        // Out-of-range values decode to the replacement character, as browsers show them.
        bool invalid = ec != std::errc() || value == 0 || value > 0x10FFFF;
        char32_t codePoint = invalid ? U'\uFFFD' : static_cast<char32_t>(value);
        // Example: "&#150;" is 0x96, entry 22 of the table, and comes out as the en dash U+2013.
        if (codePoint >= 0x80 && codePoint <= 0x9F) {
            codePoint = kWindows1252[codePoint - 0x80];
        }
        AppendUtf8(out, codePoint);
        return semicolon - at + 1;
    }
    // Names are compared exactly, upper and lower case being different, because HTML has pairs
    // that differ only in case.
    for (const NamedReference& ref : kNamedReferences) {
        if (ref.name == body) {
            AppendUtf8(out, ref.codePoint);
            return semicolon - at + 1;
        }
    }
    if (std::optional<std::string> decoded = HtmlCharacterReferences::DecodeNamed(body)) {
        out += *decoded;
        return semicolon - at + 1;
    }
    return 0;
}

// Goes over the text once and does not look at decoded output again, so "&amp;lt;" becomes "&lt;"
// and not "<". An '&' that starts no reference is copied as it stands.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (std::size_t used = DecodeReferenceAt(text, i, out)) {
                i += used;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Strips one pair of matching quotes. A lone quote or a mismatched pair is left, and the value
// parsers then refuse it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Reads exactly two characters, so the caller must pass at least two. The check on end refuses a
// pair such as "1g", where parsing stops early.
std::optional<int> HexByte(std::string_view two) {
    int value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + 2, value, 16);
    if (ec != std::errc() || end != two.data() + 2) {
        return std::nullopt;
    }
    return value;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        Color c;
        // Pairs of digits fill the channels in this order: "#ff8000" gives r 255, g 128, b 0. With
        // six digits the loop ends before alpha, which keeps the default of Color.
        std::uint8_t* channels[] = {&c.r, &c.g, &c.b, &c.a};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            auto byte = HexByte(hex.substr(i * 2, 2));
            if (!byte) {
                return std::nullopt;
            }
            *channels[i] = static_cast<std::uint8_t>(*byte);
        }
        return c;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNamed[] = {
        {"black", {0, 0, 0, 255}},      {"white", {255, 255, 255, 255}},
        {"red", {255, 0, 0, 255}},      {"green", {0, 128, 0, 255}},
        {"blue", {0, 0, 255, 255}},     {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}}, {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}}, {"purple", {128, 0, 128, 255}},
    };
    std::string lower = Lower(v);
    for (const Named& n : kNamed) {
        if (n.name == lower) {
            return n.color;
        }
    }
    return std::nullopt;
}

std::optional<float> ParseNumber(std::string_view v) {
    v = Unquote(v);
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") {
        v.remove_suffix(2);
    }
    if (v.empty()) {
        return std::nullopt;
    }
    // from_chars for float is missing in some standard libraries of our targets; parse by hand.
    float value = 0;
    // Zero while reading the whole part; the first '.' sets it to 1, and each later digit divides
    // it by ten. "12.5" builds 12, then scale 0.1 adds 0.5. A second '.' finds scale set and falls
    // through to the refusal.
    float scale = 0;
    for (char ch : v) {
        if (ch == '.' && scale == 0) {
            scale = 1;
        } else if (ch >= '0' && ch <= '9') {
            if (scale == 0) {
                value = value * 10 + static_cast<float>(ch - '0');
            } else {
                scale /= 10;
                value += static_cast<float>(ch - '0') * scale;
            }
        } else {
            return std::nullopt;
        }
    }
    // Accepts sizes above 0 and up to 1000. "0" or a lone "." yields 0 and is refused.
    if (value <= 0 || value > 1000) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseIndex(std::string_view v) {
    v = Unquote(v);
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value must be a number. Negative ones are refused because a spriteIndex below 0
    // marks a span as text.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Holds the spans so far and the style in force. It serves one text: Run moves the spans out and
// does not reset the style.
class Parser {
public:
    std::vector<RichTextSpan> Run(std::string_view text) {
        std::size_t literalStart = 0;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] != '<') {
                ++i;
                continue;
            }
            std::size_t close = text.find('>', i + 1);
            if (close == std::string_view::npos) {
                break;
            }
            std::size_t nextOpen = text.find('<', i + 1);
            // Example: in "a < b <i>c" the first '<' finds the '>' of "<i>", but another '<' comes
            // before it, so the first one is plain text.
            if (nextOpen < close) {
                ++i;  // "<" inside text: the tag, if any, starts at the next "<"
                continue;
            }
            std::string_view tag = text.substr(i + 1, close - i - 1);
            std::string_view literal = text.substr(literalStart, i - literalStart);
            // literalStart moves only when a tag is applied. A refused tag thus stays inside the
            // pending literal and is added with the text around it.
            if (ApplyTag(tag, literal)) {
                i = close + 1;
                literalStart = i;
            } else {
                ++i;
            }
        }
        // Adds what follows the last applied tag, including a '<' that has no '>' after it. Tags
        // still open at the end need no closing.
        AddText(text.substr(literalStart));
        return std::move(spans);
    }

private:
    // Applies a recognised tag after flushing the text before it; false leaves it literal.
    bool ApplyTag(std::string_view tag, std::string_view before) {
        // Tag names and values are matched in lower case, so "<B>" and "<COLOR=Red>" work. t views
        // this string, which therefore has to outlive the parsing below.
        std::string lower = Lower(tag);
        std::string_view t = lower;
        // The text before the tag has to be added first; changing the style earlier would apply it
        // to text that precedes the tag.
        auto flushThen = [&](auto&& change) {
            AddText(before);
            change();
            return true;
        };
        if (t == "b") {
            return flushThen([&] { ++bold; });
        }
        if (t == "i") {
            return flushThen([&] { ++italic; });
        }
        if (t == "/b") {
            // A closing tag with nothing open is refused and stays literal, which also keeps the
            // count from going below zero.
            return bold > 0 && flushThen([&] { --bold; });
        }
        if (t == "/i") {
            return italic > 0 && flushThen([&] { --italic; });
        }
        if (t == "/color") {
            return !colors.empty() && flushThen([&] { colors.pop_back(); });
        }
        if (t == "/size") {
            return !sizes.empty() && flushThen([&] { sizes.pop_back(); });
        }
        if (t.starts_with("color=")) {
            auto color = ParseColor(t.substr(6));
            return color && flushThen([&] { colors.push_back(*color); });
        }
        if (t.starts_with("size=")) {
            auto size = ParseNumber(t.substr(5));
            return size && flushThen([&] { sizes.push_back(*size); });
        }
        std::optional<int> sprite;
        if (t.starts_with("sprite index=")) {
            sprite = ParseIndex(t.substr(13));
        } else if (t.starts_with("sprite=")) {
            sprite = ParseIndex(t.substr(7));
        }
        // The sprite gets a span of its own with empty text, carrying the style in force. An index
        // that did not parse leaves the tag literal.
        if (sprite) {
            AddText(before);
            RichTextSpan span = Styled();
            span.spriteIndex = *sprite;
            spans.push_back(span);
            return true;
        }
        return false;
    }

    // The innermost open color and size win, as they are last on their stacks; bold and italic
    // hold while at least one such tag is open.
    RichTextSpan Styled() const {
        RichTextSpan span;
        span.bold = bold > 0;
        span.italic = italic > 0;
        if (!colors.empty()) {
            span.hasColor = true;
            span.color = colors.back();
        }
        if (!sizes.empty()) {
            span.hasSize = true;
            span.size = sizes.back();
        }
        return span;
    }

    void AddText(std::string_view raw) {
        if (raw.empty()) {
            return;
        }
        RichTextSpan span = Styled();
        span.text = Decode(raw);
        if (!spans.empty()) {
            RichTextSpan& last = spans.back();
            // Compares style alone by giving the copy the same text. Equal neighbours are joined:
            // "a<b></b>b" becomes one span "ab". A sprite span is never extended with text.
            RichTextSpan probe = last;
            probe.text = span.text;
            if (last.spriteIndex < 0 && probe == span) {
                last.text += span.text;
                return;
            }
        }
        spans.push_back(std::move(span));
    }

    std::vector<RichTextSpan> spans;
    // Counts, not flags, so nested tags work: after "<b><b>x</b>" the text is still bold.
    int bold = 0;
    int italic = 0;
    // Stacks, so closing an inner color or size brings back the one around it.
    std::vector<Color> colors;
    std::vector<float> sizes;
};

}  // namespace

std::vector<RichTextSpan> RichText::Parse(const std::string& text, bool richTextEnabled) {
    // With rich text off, the string passes through untouched: character references are not
    // decoded either. Empty text gives no span in both modes.
    if (!richTextEnabled) {
        if (text.empty()) {
            return {};
        }
        RichTextSpan span;
        span.text = text;
        return {span};
    }
    return Parser().Run(text);
}

// Joins the text of the parsed spans. Sprites add nothing, as their spans have empty text, and
// tags that Parse refuses remain in the result.
std::string RichText::StripTags(const std::string& text) {
    std::string out;
    for (const RichTextSpan& span : Parse(text, true)) {
        out += span.text;
    }
    return out;
}

std::string RichText::DecodeCharacterReferences(const std::string& text) {
    return Decode(text);
}

}  // namespace platform
