/*
 * Checks platform::Regex through its public calls: whole-text match, search, find from an offset,
 * replace and move. Tables of cases pair a pattern and a text with the expected answers, and a
 * Regex is built for each row. Offsets and lengths are in bytes, while patterns match whole UTF-8
 * characters. A broken pattern, ill-formed text or an unusable replacement comes back as false, an
 * error text or an empty optional.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/Regex.h"

namespace {

TEST(RegexTest, FullMatchNeedsTheWholeTextWhileSearchFindsAnyPart) {
    const struct {
        const char* pattern;
        const char* text;
        bool fullMatch;
        bool search;
    } cases[] = {
        {R"(\d+)", "12345", true, true},
        {R"(\d+)", "a123b", false, true},
        {R"(\d+)", "", false, false},
        {R"(a|ab)", "ab", true, true},  // alternation must be retried to reach the end
        {R"(\w+)", "Фармакология", true, true},
        {R"(\w+)", "фарм-акология", false, true},
        {R"(\s)", "\xC2\xA0", true, true},  // no-break space is Unicode white space
        {R"(\d)", "\xD9\xA3", true, true},  // Arabic-Indic digit three
        {R"(.)", "ё", true, true},          // one character, two bytes
        {R"(x)", "абв", false, false},
    };
    for (const auto& testCase : cases) {
        const platform::Regex regex(testCase.pattern);
        // A pattern that failed to compile would also answer false, and rows that expect false
        // would pass for the wrong reason, so the test stops here.
        ASSERT_TRUE(regex.IsValid()) << testCase.pattern << ": " << regex.Error();
        EXPECT_EQ(regex.FullMatch(testCase.text), testCase.fullMatch)
            << testCase.pattern << " on " << testCase.text;
        EXPECT_EQ(regex.Search(testCase.text), testCase.search)
            << testCase.pattern << " on " << testCase.text;
    }
}

TEST(RegexTest, FindReportsByteOffsetsFromTheStart) {
    const platform::Regex regex(R"(\d+)");
    // The first two letters take two bytes each, so "42" starts at byte 5 and the next search
    // resumes at byte 7. "7" is then found at byte 11 of 12.
    const std::string text = "ид 42 и 7";
    const auto first = regex.Find(text);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(text.substr(first->offset, first->length), "42");
    const auto second = regex.Find(text, first->offset + first->length);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(text.substr(second->offset, second->length), "7");
    EXPECT_FALSE(regex.Find(text, second->offset + 1).has_value());
    // Offset 12, tried above, is the end of the text and holds no match; 13 lies past the end and
    // must give the same empty result.
    EXPECT_FALSE(regex.Find(text, text.size() + 1).has_value());
}

TEST(RegexTest, ReplaceAllReplacesEveryMatch) {
    const struct {
        const char* pattern;
        const char* text;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {R"(\s+)", "  много   пробелов ", " ", " много пробелов "},
        {R"([^\s\w\d-])", "«Хлорид», 0.9%", "", "Хлорид 09"},
        {R"((\d+)-(\d+))", "1-2 и 30-40", "$2-$1", "2-1 и 40-30"},
        {R"(x)", "нет", "y", "нет"},
        {R"(x)", "", "y", ""},
        {R"(a)", "aaaa", "$$", "$$$$"},
    };
    for (const auto& testCase : cases) {
        const platform::Regex regex(testCase.pattern);
        // In a replacement "$1" and "$2" insert groups and "$$" inserts one dollar sign, so the
        // four matches in "aaaa" give four signs.
        EXPECT_EQ(regex.ReplaceAll(testCase.text, testCase.replacement), testCase.expected)
            << testCase.pattern << " on " << testCase.text;
    }
}

TEST(RegexTest, ReplaceAllGrowsItsBufferForLongResults) {
    const platform::Regex regex("a");
    const std::string text(1000, 'a');
    const std::string replacement = "длинная замена";
    std::string expected;
    for (int index = 0; index < 1000; ++index) {
        expected += replacement;
    }
    EXPECT_EQ(regex.ReplaceAll(text, replacement), expected);
    // The reused match data must not carry state from the long call into the next one.
    EXPECT_EQ(regex.ReplaceAll("bab", "c"), "bcb");
}

TEST(RegexTest, FailuresAreValues) {
    const platform::Regex broken("(unclosed");
    EXPECT_FALSE(broken.IsValid());
    EXPECT_FALSE(broken.Error().empty());
    EXPECT_FALSE(broken.FullMatch("(unclosed"));
    EXPECT_FALSE(broken.Search("anything"));
    EXPECT_EQ(broken.ReplaceAll("text", ""), std::nullopt);

    const platform::Regex regex(R"(\w)");
    // PCRE2 in UTF mode refuses ill-formed input rather than misreading it.
    EXPECT_EQ(regex.ReplaceAll("a\xff", "b"), std::nullopt);
    EXPECT_FALSE(regex.FullMatch("\xff"));
    // Naming a group the pattern lacks fails the whole call instead of inserting nothing.
    EXPECT_EQ(regex.ReplaceAll("a", "${missing}"), std::nullopt);
}

TEST(RegexTest, MovedRegexKeepsWorking) {
    platform::Regex original(R"(\d)");
    platform::Regex moved(std::move(original));
    EXPECT_TRUE(moved.FullMatch("5"));
    // "x" does not match "7", so the last check fails unless the assignment replaces the pattern
    // already held.
    platform::Regex assigned("x");
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.FullMatch("7"));
}

}  // namespace
