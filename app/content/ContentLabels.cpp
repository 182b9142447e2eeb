/*
 * Turns counts, progress and prices into the texts of the entries, and reads a number back out of
 * such a text. Percent only computes; Passed writes its result, sharing TwoDecimals with Price so
 * that both drop trailing zeros alike.
 */
#include "content/ContentLabels.h"

#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ContentLabels {

std::string LessonCount(std::int32_t count) {
    return std::to_string(count) + (count == 1 ? " урок" : " уроков");
}

std::string Ordinal(std::int32_t number) {
    return "Урок " + std::to_string(number);
}

double Percent(float progress, float maxValue) {
    if (maxValue == 0) {
        return 0;
    }
    const float percent = progress / maxValue * 100.0f;
    if (!std::isfinite(percent)) {
        return 0;
    }
    // Halves to even at the second decimal, as the number is written with two at most.
    const double scaled = static_cast<double>(percent) * 100.0;
    // 1 of 32 is 3.125 percent, scaled to 312.5, which the default rounding mode takes to the even
    // 312: the result is 3.12.
    return std::nearbyint(scaled) / 100.0;
}

namespace {

// At most two decimals, without trailing zeros; never "-0".
std::string TwoDecimals(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    // Zeros are cut only when there is a decimal point: 50.00 ends as 50 and 33.30 as 33.3.
    if (auto dot = text.find('.'); dot != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if (text == "-0") {
        text = "0";
    }
    return text;
}

}  // namespace

std::string Passed(double percent) {
    return TwoDecimals(percent) + "% Пройдено";
}

std::string Price(double price) {
    // Written as a negated comparison so that NaN is caught as well.
    if (!(price > 0) || !std::isfinite(price)) {
        return "";
    }
    return TwoDecimals(price) + " <sprite index=0>";
}

// Digits of separate numbers are joined, so «3 из 10» reads as 310.
std::int32_t DigitsOf(const std::string& label) {
    std::string digits;
    for (char c : label) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    if (digits.empty()) {
        return 0;
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
    // With nothing but digits in the input, the one error left is a number too large for the type.
    if (error != std::errc()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return value;
}

}  // namespace ContentLabels
