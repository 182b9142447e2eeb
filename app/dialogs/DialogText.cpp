#include "dialogs/DialogText.h"

#include <charconv>
#include <cmath>

namespace {

template <class Number>
std::string Shortest(Number value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace

std::string DialogText::PercentText(float percent) {
    const float product = percent * 100.0f;
    // Scaled to hundredths and rounded to the nearest integer, halves to even (the default
    // rounding mode), as a double.
    const double rounded = std::nearbyint(static_cast<double>(product) * 100.0) / 100.0;
    return Shortest(rounded == 0.0 ? 0.0 : rounded) + "/100%";
}

std::string DialogText::CoinsText(float coins) {
    return Shortest(coins == 0.0f ? 0.0f : coins);
}
