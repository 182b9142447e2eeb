/*
 * Checks MailAddress::Parse with a table of accepted texts and the address each must yield, a
 * table of refused texts, and very deep comments. An accepted text loses its display name, angle
 * brackets, comments and outer white space, while a quoted local part keeps its quotes.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/MailAddress.h"

namespace {

struct MailCase {
    const char* text;
    // Has the type needed to compare directly with the result of Parse, where an empty optional
    // means refusal.
    std::optional<std::string> address;
};

TEST(MailAddressTest, YieldsTheBareAddrSpecOfOneMailbox) {
    // In the Pete entry the escaped parenthesis does not end the comment, which runs on to the one
    // after "chap". In the last entry the folded line loses its line break, but the space after it
    // stays inside the quotes.
    const MailCase cases[] = {
        // RFC 5322 appendix A.
        {"jdoe@machine.example", "jdoe@machine.example"},
        {"John Doe <jdoe@machine.example>", "jdoe@machine.example"},
        {"Mary Smith <mary@x.test>", "mary@x.test"},
        {"\"Joe Q. Public\" <john.q.public@example.com>", "john.q.public@example.com"},
        {"<boss@nil.test>", "boss@nil.test"},
        {"\"Giant; \\\"Big\\\" Box\" <sysservices@example.net>", "sysservices@example.net"},
        {"Pete(A nice \\) chap) <pete(his account)@silly.test(his host)>", "pete@silly.test"},
        // Local parts: every atext character, quoted strings kept as written.
        {"!#$%&'*+-/=?^_`{|}~@example.org", "!#$%&'*+-/=?^_`{|}~@example.org"},
        {"john.q.public@example.com", "john.q.public@example.com"},
        {"\"john doe\"@example.com", "\"john doe\"@example.com"},
        {"\"a\\\"b\"@x.org", "\"a\\\"b\"@x.org"},
        {"\"\"@b.c", "\"\"@b.c"},
        {"\"a@b\"@c.d", "\"a@b\"@c.d"},
        // Domains: dot-atoms, literals, ASCII-encoded and UTF-8 names (RFC 6532).
        {"ab@c", "ab@c"},
        {"a@[192.168.0.1]", "a@[192.168.0.1]"},
        {"user@[IPv6:2001:db8::1]", "user@[IPv6:2001:db8::1]"},
        {"a@xn--e1afmkfd.xn--p1ai", "a@xn--e1afmkfd.xn--p1ai"},
        {"иван@почта.рф", "иван@почта.рф"},
        // Comments and white space around the parts are not part of the address.
        {" a@b.c", "a@b.c"},
        {"a@b.c\t", "a@b.c"},
        {"a (comment) @ b.c", "a@b.c"},
        {"a(comment (nested))@b.c", "a@b.c"},
        {"a@b.c (x)", "a@b.c"},
        {"a\r\n @b.c", "a@b.c"},
        {"\"a\r\n b\"@c.d", "\"a b\"@c.d"},
    };
    for (const MailCase& testCase : cases) {
        EXPECT_EQ(platform::MailAddress::Parse(testCase.text), testCase.address) << testCase.text;
    }
}

TEST(MailAddressTest, RejectsEverythingButOneWellFormedMailbox) {
    // A line break is accepted only as folding, with white space after it: "a\r\n @b.c" passes
    // above, while the same text without the space fails here. The last entry ends in the first
    // byte of a two-byte UTF-8 character.
    const char* rejected[] = {
        "",
        "abcd",  // a local part alone is not an address
        "@b.c",
        "a@",
        "a..b@c.d",
        ".a@b.c",
        "a.@b.c",
        "a@b..c",
        "a@.b",
        "a@b.c.",
        "a b@c.d",
        "a@b@c.d",
        "a\"b\"@c.d",
        "a\\b@c.d",
        "\"unterminated@b.c",
        "\"a\"b\"@c.d",
        "a@[1.2.3.4",
        "a@[a[b]",
        "a(unclosed@b.c",
        "a@b.c)",
        "Name <a@b.c",
        "Name a@b.c>",
        "<a@b.c> trailing",
        "John Q. Public <a@b.c>",  // obsolete phrase with a bare full stop
        "a@b.c, d@e.f",
        "A Group:Ed Jones <c@a.test>,joe@where.test;",
        "undisclosed-recipients:;",
        "a@b.c\r\n",
        "a\r\n@b.c",
        "a@b.c\n",
        "a\x01@b.c",
        "a@b.c\x7f",
        "\xff@b.c",
        "a@\xd0",
    };
    for (const char* text : rejected) {
        EXPECT_EQ(platform::MailAddress::Parse(text), std::nullopt) << text;
    }
}

TEST(MailAddressTest, DeeplyNestedCommentsDoNotExhaustTheStack) {
    // A parser that called itself for each parenthesis would need 200000 nested calls here.
    const std::string open(200000, '(');
    const std::string close(200000, ')');
    EXPECT_EQ(platform::MailAddress::Parse("a" + open + close + "@b.c"), "a@b.c");
    // With nothing closed, the parser reaches the end of the text at full depth and must still
    // return normally.
    EXPECT_EQ(platform::MailAddress::Parse("a" + open + "@b.c"), std::nullopt);
}

}  // namespace
