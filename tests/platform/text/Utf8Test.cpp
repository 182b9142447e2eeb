/*
 * Checks the UTF-8 helpers: validation, counting, repair, conversion between code points and
 * bytes, lower case and white space. Ill-formed input has defined results: in the tested cases a
 * byte that fits no sequence counts as one character, and Sanitize turns it into one U+FFFD.
 * Append and Next are checked as inverses, with the offset that Next moves forward showing how
 * many bytes it read.
 */
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/Utf8.h"

namespace {

TEST(Utf8Test, ValidatesAsRfc3629Defines) {
    const struct {
        std::string text;
        bool valid;
        std::size_t length;
        const char* sanitized;
    } cases[] = {
        {"", true, 0, ""},
        {"abc", true, 3, "abc"},
        {"Ёж", true, 2, "Ёж"},
        {"\xE2\x84\x96", true, 1, "№"},
        {"\xF0\x9F\x98\x80", true, 1, "\xF0\x9F\x98\x80"},
        {"\xF4\x8F\xBF\xBF", true, 1, "\xF4\x8F\xBF\xBF"},  // U+10FFFF
        {"a\xFF"
         "b",
         false, 3,
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC0\xAF", false, 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
        {"\xED\xA0\x80", false, 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80", false, 4,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
        {"\xD0", false, 1, "\xEF\xBF\xBD"},                    // truncated
        {"\xD0"
         "a",
         false, 2,
         "\xEF\xBF\xBD"
         "a"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(platform::Utf8::IsValid(testCase.text), testCase.valid) << testCase.text;
        // The surrogate "\xED\xA0\x80" counts as 3 and is repaired to three replacement
        // characters. In the last row the lone lead byte does not swallow the "a" after it, so the
        // length is 2.
        EXPECT_EQ(platform::Utf8::Length(testCase.text), testCase.length) << testCase.text;
        EXPECT_EQ(platform::Utf8::Sanitize(testCase.text), testCase.sanitized) << testCase.text;
    }
}

TEST(Utf8Test, AppendEncodesAndNextDecodesTheSameCodePoints) {
    // Several values sit on both sides of a point where the encoded length changes, such as 0x7F
    // and 0x80 or 0x7FF and 0x800.
    for (const char32_t codePoint : {U'\0', U'a', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'Ж',
                                     U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string encoded;
        platform::Utf8::Append(encoded, codePoint);
        std::size_t offset = 0;
        EXPECT_EQ(platform::Utf8::Next(encoded, offset), codePoint);
        EXPECT_EQ(offset, encoded.size());
    }
    std::string surrogate;
    platform::Utf8::Append(surrogate, 0xD800);
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

TEST(Utf8Test, LowerCaseAndWhiteSpaceFollowUnicode) {
    // The stray 0xFF byte passes through unchanged: lowering the case does not repair the text.
    EXPECT_EQ(platform::Utf8::ToLower("ЁЛКА ҐЄ ΑΩ ĄŁ Ÿ №1 \xFF"), "ёлка ґє αω ął ÿ №1 \xFF");
    for (char32_t space :
         {U' ', U'\t', U'\v', U'\r', char32_t{0x85}, char32_t{0xA0}, char32_t{0x2003},
          char32_t{0x2028}, char32_t{0x3000}, char32_t{0xFEFF}}) {
        EXPECT_TRUE(platform::Utf8::IsWhiteSpace(space)) << static_cast<unsigned>(space);
    }
    for (char32_t other : {U'a', U'Я', char32_t{0x200B}, char32_t{0}}) {
        EXPECT_FALSE(platform::Utf8::IsWhiteSpace(other)) << static_cast<unsigned>(other);
    }
}

}  // namespace
