#include "text/Countries.h"

#include <gtest/gtest.h>

#include <string>

#include "text/NumberFormatter.h"

namespace {

// One row per country: the dropdown's label names the calling code that the country's mask
// starts with, in the order of NumberFormatter::CountryCodes.
TEST(CountriesTest, EachRowsLabelAndMaskShowItsCallingCode) {
    const auto& countries = Countries::All();
    for (std::size_t index = 0; index < countries.size(); ++index) {
        const std::string code = countries[index].callingCode;
        SCOPED_TRACE(code);
        const std::string label = countries[index].label;
        EXPECT_EQ(label.substr(label.size() - code.size()), code);
        EXPECT_EQ(NumberFormatter::GetFormatNumber("", static_cast<int>(index)), code);
        EXPECT_EQ(NumberFormatter::GetFormatNumber("12", static_cast<int>(index)), code + " (12");
    }
    EXPECT_EQ(Countries::Labels().front(), "Россия +7");
    EXPECT_EQ(Countries::CallingCodes().size(), countries.size() - 1) << "+7 serves two";
}

}  // namespace
