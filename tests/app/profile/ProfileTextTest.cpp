/*
 * Checks the text helpers behind the profile screen without building any screen: lower-casing,
 * trimming and matching for the title search, and the number format of the balance. All of them
 * are static calls run over tables of input and expected output.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/ProfileBalanceSection.h"
#include "profile/SearchText.h"

namespace {

TEST(SearchTextTest, LowerCasesEveryAlphabetTheTitlesUse) {
    struct Case {
        const char* text;
        const char* lower;
    };
    // Signs without a case, such as № and ×, stay as they are, and a byte that is not valid UTF-8
    // passes through unchanged.
    const Case cases[] = {
        {"АПТЕКА Здоровье", "аптека здоровье"},
        {"ЁЛКА Ђ Ѕ", "ёлка ђ ѕ"},
        {"ҐЄІЇ", "ґєії"},
        {"Clinic №1", "clinic №1"},
        {"ÀÉÎÕÜ ×", "àéîõü ×"},
        {"ĄĆĘŁŃŚŹŻ", "ąćęłńśźż"},
        {"ΑΒΓΩ", "αβγω"},
        {"bad \xFF byte", "bad \xFF byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchText::ToLower(c.text), c.lower) << c.text;
    }
}

TEST(SearchTextTest, MatchesIgnoreCaseAndSurroundingWhiteSpace) {
    struct Case {
        const char* title;
        const char* input;
        bool matches;
    };
    // The input has to occur in the title once both are trimmed and lower-cased. A blank input
    // matches any title with text, while an empty title matches nothing, not even an empty input.
    const Case cases[] = {
        {"Аптека Здоровье", "  аптека ", true},
        {"  АПТЕКА  ", "аптека", true},
        {"Аптека\u00A0", "\u2003здоровье", false},
        {"Городская больница №1", "больница №1", true},
        {"Городская больница", "больницы", false},
        {"Аптека", "   ", true},
        {"Аптека", "", true},
        {"", "", false},
        {"", "а", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchText::Matches(c.title, c.input), c.matches)
            << "'" << c.title << "' / '" << c.input << "'";
    }
    EXPECT_EQ(SearchText::Trim("\u00A0\t Клиника \u3000\n"), "Клиника");
    EXPECT_EQ(SearchText::Trim("   "), "");
}

TEST(ProfileBalanceSectionTest, TheBalanceUsesTheGeneralNumberFormat) {
    struct Case {
        float value;
        const char* text;
    };
    // Up to seven significant digits are kept: 1234567 still fits, while 12345678 is rounded and
    // switches to the exponent form 1.234568E+07.
    const Case cases[] = {
        {200, "200"},
        {0, "0"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {1234567, "1234567"},
        {-3.25f, "-3.25"},
        {12345678, "1.234568E+07"},
        {2.000001f, "2.000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileBalanceSection::FormatBalance(c.value), c.text) << c.value;
    }
}

}  // namespace
