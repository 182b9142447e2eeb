#include "FuzzPhoneMask.h"

#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "text/NumberFormatter.h"

namespace {

constexpr int kCountryCount = 12;

std::size_t DigitCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += c >= '0' && c <= '9' ? 1 : 0;
    }
    return count;
}

}  // namespace

int FuzzPhoneMask(const std::uint8_t* data, std::size_t size) {
    const std::string_view number(reinterpret_cast<const char*>(data), size);
    for (int country = 0; country < kCountryCount; ++country) {
        const std::optional<std::string> masked = NumberFormatter::GetFormatNumber(number, country);
        FuzzCheck(masked.has_value(), "every listed country has a mask");
        if (*masked == number) {
            continue;  // a number too long for the mask is left as typed
        }
        FuzzCheck(masked->starts_with('+'), "a masked number starts with its calling code");
        FuzzCheck(masked->find_first_not_of("+0123456789() -") == std::string::npos,
                  "a masked number holds digits and separators only");
        // The calling code plus at most ten digits of the number.
        FuzzCheck(DigitCount(*masked) <= 3 + 10, "a mask holds at most ten digits");
        // The field masks its own text on every edit, so that text must settle: a leading zero
        // drops out on the first pass, nothing changes after the second.
        const std::string twice = *NumberFormatter::GetFormatNumber(*masked, country);
        FuzzCheck(*NumberFormatter::GetFormatNumber(twice, country) == twice,
                  "a masked number settles");
    }
    FuzzCheck(!NumberFormatter::GetFormatNumber(number, -1), "no country before the first");
    FuzzCheck(!NumberFormatter::GetFormatNumber(number, kCountryCount),
              "no country after the last");
    return 0;
}
