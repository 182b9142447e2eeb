/*
 * Checks how marked-up text becomes styled spans, what remains when the tags are stripped, and how
 * character references are decoded. Expected spans are built with small nested helpers, and both
 * sides are turned into strings by Describe, so a failure prints readable text. Malformed or
 * unknown markup is expected to survive unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/RichText.h"

namespace platform {
namespace {

RichTextSpan Span(std::string text) {
    RichTextSpan s;
    s.text = std::move(text);
    return s;
}
// The helpers take and return spans by value, so styles nest: Bold(Italic(Span("x"))) sets both
// flags on one span.
RichTextSpan Bold(RichTextSpan s) {
    s.bold = true;
    return s;
}
RichTextSpan Italic(RichTextSpan s) {
    s.italic = true;
    return s;
}
RichTextSpan Colored(RichTextSpan s, Color c) {
    s.hasColor = true;
    s.color = c;
    return s;
}
RichTextSpan Sized(RichTextSpan s, float size) {
    s.hasSize = true;
    s.size = size;
    return s;
}
// A sprite span has no text of its own; an index of 0 or more is what marks it for Describe.
RichTextSpan Sprite(int index) {
    RichTextSpan s;
    s.spriteIndex = index;
    return s;
}

// Writes each span in brackets with just the styles it has: bold "x" gives "[x b]", and sprite 0
// at size 25 gives "[ s25.000000 sprite0]". A style that Describe leaves out would go unchecked in
// the parse tests.
std::string Describe(const std::vector<RichTextSpan>& spans) {
    std::string out;
    for (const RichTextSpan& s : spans) {
        out += "[" + s.text + (s.bold ? " b" : "") + (s.italic ? " i" : "") +
               (s.hasColor ? " c" + std::to_string(s.color.r) + "," + std::to_string(s.color.g) +
                                 "," + std::to_string(s.color.b) + "," + std::to_string(s.color.a)
                           : "") +
               (s.hasSize ? " s" + std::to_string(s.size) : "") +
               (s.spriteIndex >= 0 ? " sprite" + std::to_string(s.spriteIndex) : "") + "]";
    }
    return out;
}

TEST(RichTextTest, ParsesTagsIntoStyledSpans) {
    const Color teal{2, 97, 125, 255};
    struct Case {
        const char* text;
        std::vector<RichTextSpan> spans;
    };
    // Six hex digits mean full opacity, while a fourth pair sets alpha: 80 is 128. Closing an
    // inner colour brings back the outer one, so "c" is red again. When an opening tag is
    // rejected, as with five digits, its closing tag stays as text too. Empty input gives no
    // spans, not one empty span.
    const std::vector<Case> cases = {
        {"Привет, <b>мир</b>", {Span("Привет, "), Bold(Span("мир"))}},
        {"<b>жирный <i>и курсив</i></b> нет",
         {Bold(Span("жирный ")), Bold(Italic(Span("и курсив"))), Span(" нет")}},
        {"Промокод <color=#02617D>#A1</color> не найден",
         {Span("Промокод "), Colored(Span("#A1"), teal), Span(" не найден")}},
        {"<color=#02617d80>x</color>", {Colored(Span("x"), {2, 97, 125, 128})}},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>",
         {Colored(Span("a"), {255, 0, 0, 255}), Colored(Span("b"), {0, 255, 0, 255}),
          Colored(Span("c"), {255, 0, 0, 255})}},
        {"100 <size=25><sprite index=0></size>", {Span("100 "), Sized(Sprite(0), 25)}},
        {"<sprite=3>", {Sprite(3)}},
        {"<B>tags are case-free</B>", {Bold(Span("tags are case-free"))}},
        {"<b>unclosed", {Bold(Span("unclosed"))}},
        // Anything that is not a well-formed known tag stays as it was written.
        {"a < b > c", {Span("a < b > c")}},
        {"</b>stray close", {Span("</b>stray close")}},
        {"<u>unknown</u>", {Span("<u>unknown</u>")}},
        {"<color=#12345>bad</color>", {Span("<color=#12345>bad</color>")}},
        {"<size=big>x", {Span("<size=big>x")}},
        {"<sprite index=-1>", {Span("<sprite index=-1>")}},
        {"1 < 2 <b>да</b>", {Span("1 < 2 "), Bold(Span("да"))}},
        {"<b", {Span("<b")}},
        // References are decoded in the text, after the tags: an escaped tag shows as text.
        {"&lt;b&gt; &amp; <b>&laquo;да&raquo;</b>", {Span("<b> & "), Bold(Span("«да»"))}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(RichText::Parse(c.text)), Describe(c.spans)) << c.text;
    }
    // Passing false turns off reference decoding as well as tags.
    EXPECT_EQ(Describe(RichText::Parse("<b>as &amp; written</b>", false)),
              Describe({Span("<b>as &amp; written</b>")}))
        << "rich text off: literal";
}

// A sprite leaves nothing behind, so "12 " keeps its trailing space; unknown tags remain, and
// references are decoded.
TEST(RichTextTest, StripTagsGivesWhatAReaderSees) {
    const std::pair<const char*, const char*> cases[] = {
        {"Привет, <b>мир</b>", "Привет, мир"},
        {"12 <size=25><sprite index=0></size>", "12 "},
        {"<u>x</u> &mdash; <i>y</i>", "<u>x</u> — y"},
        {"no tags", "no tags"},
    };
    for (const auto& [text, visible] : cases) {
        EXPECT_EQ(RichText::StripTags(text), visible) << text;
    }
}

// 1046 and hex 416 are the same letter, and the x may be in either case. Zero, values above 10FFFF
// and surrogates each become U+FFFD, whereas a missing semicolon, missing digits or an unknown
// name leaves the text as it was.
TEST(RichTextTest, DecodesCharacterReferences) {
    const std::pair<const char*, const char*> cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"a&nbsp;b", "a\u00A0b"},
        {"&laquo;&raquo;&mdash;&ndash;&hellip;", "«»—–…"},
        {"&copy;&reg;&deg;&plusmn;&times;&middot;&bull;", "©®°±×·•"},
        {"&#1046;&#x416;&#X416;", "ЖЖЖ"},
        {"&#128512;", "\U0001F600"},
        {"&#0;&#x110000;&#xD800;", "\uFFFD\uFFFD\uFFFD"},
        {"&unknown; &amp &#; &#x; &#12a;", "&unknown; &amp &#; &#x; &#12a;"},
        {"AT&T", "AT&T"},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(RichText::DecodeCharacterReferences(text), decoded) << text;
    }
}

}  // namespace
}  // namespace platform
