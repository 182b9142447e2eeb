/*
 * Checks the Russian lesson-count and percent labels against literal texts, and the reading of a
 * number back out of a label. Each test runs a table of inputs through ContentLabels functions and
 * shares no state with the others.
 */
#include "content/ContentLabels.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ContentLabelsTest, LessonCountSaysUrokOnlyForExactlyOne) {
    struct Case {
        int count;
        const char* text;
    };
    for (const Case& c : {Case{0, "0 уроков"}, Case{1, "1 урок"}, Case{2, "2 уроков"},
                          Case{4, "4 уроков"}, Case{11, "11 уроков"}, Case{21, "21 уроков"}}) {
        EXPECT_EQ(ContentLabels::LessonCount(c.count), c.text);
    }
}

TEST(ContentLabelsTest, PassedShowsTheRoundedPercentWithoutTrailingZeros) {
    struct Case {
        float progress;
        float maxValue;
        const char* text;
    };
    // 10 of 15 is 66.666..., rounded to 66.67, and 1 of 8 gives 12.5 without a second decimal. A
    // maximum of 0 must give 0% instead of dividing by zero.
    for (const Case& c : {Case{0, 0, "0% Пройдено"}, Case{5, 15, "33.33% Пройдено"},
                          Case{10, 15, "66.67% Пройдено"}, Case{1, 15, "6.67% Пройдено"},
                          Case{5, 10, "50% Пройдено"}, Case{15, 15, "100% Пройдено"},
                          Case{3, 5, "60% Пройдено"}, Case{1, 8, "12.5% Пройдено"}}) {
        EXPECT_EQ(ContentLabels::Passed(ContentLabels::Percent(c.progress, c.maxValue)), c.text)
            << c.progress << " / " << c.maxValue;
    }
}

TEST(ContentLabelsTest, DigitsAreReadBackFromLabels) {
    struct Case {
        const char* label;
        std::int32_t value;
    };
    // Digits join across gaps, so "1 2 3" reads as 123. A label without digits gives 0, and a
    // number too large for int32 stops at its maximum.
    for (const Case& c : {Case{"12 уроков", 12}, Case{"Урок 21", 21}, Case{"", 0},
                          Case{"уроков", 0}, Case{"1 2 3", 123},
                          Case{"99999999999 уроков", std::numeric_limits<std::int32_t>::max()}}) {
        EXPECT_EQ(ContentLabels::DigitsOf(c.label), c.value) << c.label;
    }
}

}  // namespace
