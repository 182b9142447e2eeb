#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Weak.h"

namespace platform {
class Text;
}

// The texts the catalogue entries show, and the numbers read back from them.
namespace ContentLabels {

// "{0} урок" for exactly 1, "{0} уроков" for every other count (0 and 2–4 included).
std::string LessonCount(std::int32_t count);
// "Урок {0}".
std::string Ordinal(std::int32_t number);
// The share of levels reached, progress / maxValue × 100 in single precision (0 for 0 / 0),
// rounded to two decimals with halves to even.
double Percent(float progress, float maxValue);
// "{0}% Пройдено" with at most two decimals and no trailing zeros («50», «33.33»).
std::string Passed(double percent);
// What a locked lesson costs, on its lock: the coins with at most two decimals and no
// trailing zeros, then the coin icon («50 <sprite index=0>»); empty when it costs nothing.
std::string Price(double price);
// The digits of a label with every run of non-digits removed, as a number; 0 when there
// are none, and the largest int when they do not fit.
std::int32_t DigitsOf(const std::string& label);

}  // namespace ContentLabels
