/*
 * Checks how ReturnLink sorts text from outside and how it prints it: Is accepts one exact
 * spelling, HasOwnScheme accepts the scheme in either case with anything after the colon.
 */
#include "platform/instance/ReturnLink.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ReturnLinkTest, OnlyTheExactLinkIsTheReturnLink) {
    struct Case {
        std::string text;
        bool returnLink;
        bool ownScheme;
    };
    // The explicit length of 12 keeps the zero byte after the 11 letters. Without it the text
    // would end there and equal the real link.
    const Case cases[] = {
        {"vemo://main", true, true},
        {"vemo://main/", false, true},
        {"vemo://main?orderId=1", false, true},
        {"vemo://main#top", false, true},
        {"vemo://mainx", false, true},
        {"VEMO://main", false, true},
        {"vemo://evil", false, true},
        {"vemo:", false, true},
        {std::string("vemo://main\0", 12), false, true},
        {"vemo://main\n", false, true},
        {" vemo://main", false, false},
        {"vemo", false, false},
        {"https://vemo/main", false, false},
        {"vemox://main", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ReturnLink::Printable(c.text));
        EXPECT_EQ(ReturnLink::Is(c.text), c.returnLink);
        EXPECT_EQ(ReturnLink::HasOwnScheme(c.text), c.ownScheme);
    }
}

TEST(ReturnLinkTest, PrintableKeepsALogLineOneLineAndShort) {
    EXPECT_EQ(ReturnLink::Printable("vemo://main?a=1"), "vemo://main?a=1");
    // The backslash is escaped too, so typed text cannot pass for an escaped byte.
    EXPECT_EQ(ReturnLink::Printable("a\nb\x1b[2J\\"), "a\\x0ab\\x1b[2J\\x5c");
    EXPECT_EQ(ReturnLink::Printable("\xd0\xaf"), "\\xd0\\xaf");
    std::string printed = ReturnLink::Printable(std::string(500, 'x'));
    EXPECT_EQ(printed, std::string(80, 'x') + "…");
}

}  // namespace
}  // namespace platform
