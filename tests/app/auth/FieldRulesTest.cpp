/*
 * Checks the rules for the email, password and phone fields with tables of texts and expected
 * answers. The two phone checks differ: IsLongEnoughPhone is given numbers with brackets and
 * dashes, while IsWellFormedPhone accepts a bare calling code followed directly by digits. The
 * codes for the latter come from Countries, so its test follows that table as it changes.
 */
#include <string>

#include <gtest/gtest.h>

#include "auth/FieldRules.h"
#include "text/Countries.h"

namespace {

TEST(FieldRulesTest, AnEmailIsExactlyOneBareAddressOfMoreThanThreeCharacters) {
    const struct {
        const char* email;
        bool valid;
    } cases[] = {
        {"ab@c", true},
        {"a@b.c", true},
        {"jdoe@machine.example", true},
        {"john.q.public@example.com", true},
        {"user+tag@example.com", true},
        {"!#$%&'*+-/=?^_`{|}~@example.org", true},
        {"\"john doe\"@example.com", true},
        {"\"a\\\"b\"@x.org", true},
        {"a@[192.168.0.1]", true},
        {"a@xn--e1afmkfd.xn--p1ai", true},
        {"иван@почта.рф", true},
        {"ёё@ж", true},
        // Three characters or fewer, counted as characters rather than bytes.
        {"", false},
        {"a@b", false},
        {"ё@ж", false},
        // Not one bare addr-spec.
        {"abcd", false},
        {"abc@", false},
        {"@abc", false},
        {"Name <a@b.c>", false},
        {"\"Joe Q. Public\" <john.q.public@example.com>", false},
        {"<a@b.c>", false},
        {" a@b.c", false},
        {"a@b.c ", false},
        {"a(comment)@b.c", false},
        {"a@b.c, d@e.f", false},
        {"a@b@c.d", false},
        {"a..b@c.d", false},
        {".a@b.c", false},
        {"a@b.c.", false},
        {"a b@c.d", false},
        {"group:a@b.c;", false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FieldRules::IsValidEmail(testCase.email), testCase.valid) << testCase.email;
    }
}

// Lengths count characters, not bytes: each Cyrillic letter is two bytes, an emoji four.
TEST(FieldRulesTest, PasswordAndPhoneLengthsCountCharacters) {
    const struct {
        const char* password;
        bool valid;
    } passwords[] = {
        {"", false},    {"abc", false},   {"abcd", true}, {"абв", false}, {"абвг", true},
        {"ёж1", false}, {"пароль", true}, {"😀😀😀", false}, {"😀😀😀😀", true},
    };
    // Four characters is the least that passes. Three emoji are twelve bytes in UTF-8 and six
    // UTF-16 units, so counting either of those would let them through.
    for (const auto& c : passwords) {
        EXPECT_EQ(FieldRules::IsValidPassword(c.password), c.valid) << c.password;
    }
    const struct {
        const char* phone;
        bool longEnough;
    } phones[] = {
        {"+7 (916) 123-45-67", true},
        {"+7 (916) 123-45-6", false},
        {"+373 (12) 345-67", true},
        {"+373 (12) 345-6", false},
        // Whatever else a field let through counts as it is seen.
        {"+7 абвгд", false},
        {"+7 абвгдежзик", true},
    };
    // Punctuation does not help: after +7 ten digits pass and nine fail, while after +373 seven
    // pass and six fail. The five Cyrillic letters of the short row are ten bytes, so a byte count
    // would reach ten.
    for (const auto& c : phones) {
        EXPECT_EQ(FieldRules::IsLongEnoughPhone(c.phone), c.longEnough) << c.phone;
    }
}

// The calling codes come from the country table: each of them takes 8 to 10 digits.
TEST(FieldRulesTest, AWellFormedPhoneIsACallingCodeOfTheTableAndEightToTenDigits) {
    for (const std::string& code : Countries::CallingCodes()) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(FieldRules::IsWellFormedPhone(code + "12345678"));
        EXPECT_TRUE(FieldRules::IsWellFormedPhone(code + "1234567890"));
        EXPECT_FALSE(FieldRules::IsWellFormedPhone(code + "1234567"));
        // This relies on no code extending another: with +71 beside +7, +712345678901 could also
        // be read as +71 and ten digits.
        EXPECT_FALSE(FieldRules::IsWellFormedPhone(code + "12345678901"));
        EXPECT_FALSE(FieldRules::IsWellFormedPhone(code + " 12345678"));
    }
    // +112345678 could be read as +1 and eight digits, so its refusal relies on the table having
    // no +1. The third text ends in a Cyrillic letter after nine digits, a count that would
    // otherwise pass.
    for (const char* phone : {"+112345678", "79161234567", "+7916123456а", ""}) {
        EXPECT_FALSE(FieldRules::IsWellFormedPhone(phone)) << phone;
    }
}

}  // namespace
