#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "text/NumberFormatter.h"

namespace {

constexpr int RU = static_cast<int>(NumberFormatter::CountryCodes::RU);
constexpr int KZ = static_cast<int>(NumberFormatter::CountryCodes::KZ);
constexpr int MD = static_cast<int>(NumberFormatter::CountryCodes::MD);
constexpr int KG = static_cast<int>(NumberFormatter::CountryCodes::KG);

struct MaskCase {
    const char* text;
    int country;
    const char* expected;
};

TEST(NumberFormatterTest, MasksTypedText) {
    const MaskCase cases[] = {
        // An empty field shows the bare prefix of its country.
        {"", RU, "+7"},
        {"", KZ, "+7"},
        {"", MD, "+373"},
        {"", KG, "+996"},
        {"+7", RU, "+7"},
        // A lone 7 is the country code; any other first digit starts the number.
        {"7", RU, "+7"},
        {"7", KZ, "+7"},
        {"8", RU, "+7 (8"},
        // Every step of the "+7" ladder.
        {"+7 (91", RU, "+7 (91"},
        {"+7 (912", RU, "+7 (912"},
        {"+7 (9123", RU, "+7 (912) 3"},
        {"+7 (912) 34", RU, "+7 (912) 34"},
        {"+7 (912) 345", RU, "+7 (912) 345"},
        {"+7 (912) 3456", RU, "+7 (912) 345-6"},
        {"+7 (912) 345-67", RU, "+7 (912) 345-67"},
        {"+7 (912) 345-678", RU, "+7 (912) 345-67-8"},
        {"+7 (912) 345-67-89", RU, "+7 (912) 345-67-89"},
        // The "+7" routines keep ten digits, whatever follows.
        {"+7 (916) 123-45-678", RU, "+7 (916) 123-45-67"},
        {"+7 (916) 123-45-678", KZ, "+7 (916) 123-45-67"},
        {"8 916 123 45 67", RU, "+7 (891) 612-34-56"},
        // Every step of the common ladder; the area code regroups at ten digits.
        {"+373 (1", MD, "+373 (1"},
        {"+373 (12", MD, "+373 (12"},
        {"+373 (123", MD, "+373 (12) 3"},
        {"+373 (12) 34", MD, "+373 (12) 34"},
        {"+373 (12) 345", MD, "+373 (12) 345"},
        {"+373 (12) 3456", MD, "+373 (12) 345-6"},
        {"+996 (12) 345-67", KG, "+996 (12) 345-67"},
        {"+373 (12) 345-678", MD, "+373 (12) 345-67-8"},
        {"+373 (12) 345-67-89", MD, "+373 (12) 345-67-89"},
        {"+373 (12) 345-67-890", MD, "+373 (123) 456-78-90"},
        // Other countries do not cut: eleven or more digits leave the text as it was.
        {"+373 (123) 456-78-901", MD, "+373 (123) 456-78-901"},
        {"12345678901234567890123", KG, "12345678901234567890123"},
        // Leading zeros vanish like in an integer parse, leaving empty digit places.
        {"0", RU, "+7 ("},
        {"+7 (05", RU, "+7 (5"},
        {"00", MD, "+373 ("},
        // A damaged prefix is read as digits of the number.
        {"+37 (12", MD, "+373 (37) 12"},
        {"7 (912", RU, "+7 (791) 2"},
        // Other characters are dropped instead of failing.
        {"+7 (912) abc", RU, "+7 (912"},
        {"abc", MD, "+373"},
        {"９12", RU, "+7 (12"},
    };
    for (const MaskCase& testCase : cases) {
        EXPECT_EQ(NumberFormatter::GetFormatNumber(testCase.text, testCase.country),
                  testCase.expected)
            << "\"" << testCase.text << "\" in country " << testCase.country;
    }
}

TEST(NumberFormatterTest, EveryCountryUsesItsOwnPrefix) {
    const char* prefixes[] = {"+7",   "+7",   "+373", "+374", "+375", "+380",
                              "+992", "+993", "+994", "+995", "+996", "+998"};
    for (int country = 0; country < 12; ++country) {
        const std::string prefix = prefixes[country];
        EXPECT_EQ(NumberFormatter::GetFormatNumber("", country), prefix);
        // Ten digits behind either kind of prefix make a complete number.
        EXPECT_EQ(NumberFormatter::GetFormatNumber(prefix + "1234567890", country),
                  prefix + " (123) 456-78-90");
        EXPECT_EQ(NumberFormatter::GetFormatNumber(prefix + " (12", country), prefix + " (12");
    }
}

TEST(NumberFormatterTest, UnknownCountryGivesNoText) {
    for (const int country : {-1, 12, 100}) {
        EXPECT_EQ(NumberFormatter::GetFormatNumber("+7 (912", country), std::nullopt) << country;
    }
}

}  // namespace
