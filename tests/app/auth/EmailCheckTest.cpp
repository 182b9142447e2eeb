/*
 * Runs a table of texts through EmailCheck::IsValidEmail and compares each answer with the
 * expected one, which is true only when the whole text is one plain address and long enough.
 */
#include <string>

#include <gtest/gtest.h>

#include "auth/EmailCheck.h"

namespace {

// "ё@ж" is five bytes but three characters, so a byte count would let it through. Rows such as
// "abcd" and "abc@" are long enough and must fail on their form alone.
TEST(EmailCheckTest, AcceptsExactlyABareAddressOfMoreThanThreeCharacters) {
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
        EXPECT_EQ(EmailCheck::IsValidEmail(testCase.email), testCase.valid) << testCase.email;
    }
}

}  // namespace
