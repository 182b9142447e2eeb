/*
 * Checks percent-encoding in both directions for query values and path segments. The two encoders
 * agree on the tested texts, while the decoders differ on a plus sign: a space in a query, itself
 * in a path. An escape without two hex digits after it makes decoding return an empty optional.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/UrlEncoding.h"

namespace {

TEST(UrlEncodingTest, KeepsOnlyUnreservedCharacters) {
    const struct {
        // A std::string rather than a C string, because one row holds a zero byte and needs its
        // explicit length of 2.
        std::string text;
        const char* encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b&c=d;e/f?g#h%", "a%2Bb%26c%3Dd%3Be%2Ff%3Fg%23h%25"},
        {"Аптека №1", "%D0%90%D0%BF%D1%82%D0%B5%D0%BA%D0%B0%20%E2%84%961"},
        {std::string("\0\xff", 2), "%00%FF"},
        {"", ""},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(platform::UrlEncoding::EncodeQueryValue(testCase.text), testCase.encoded);
        EXPECT_EQ(platform::UrlEncoding::EncodePathSegment(testCase.text), testCase.encoded);
        EXPECT_EQ(platform::UrlEncoding::DecodeQueryValue(testCase.encoded), testCase.text);
        EXPECT_EQ(platform::UrlEncoding::DecodePathSegment(testCase.encoded), testCase.text);
    }
}

TEST(UrlEncodingTest, DecodingAcceptsEitherCaseAndReadsPlusOnlyInQueries) {
    EXPECT_EQ(platform::UrlEncoding::DecodeQueryValue("%d0%90+%D0%B1"), "А б");
    EXPECT_EQ(platform::UrlEncoding::DecodePathSegment("a+b"), "a+b");
    EXPECT_EQ(platform::UrlEncoding::DecodeQueryValue("a%2Bb"), "a+b");
}

TEST(UrlEncodingTest, MalformedEscapesAreRejected) {
    // In "%%41" the first percent sign is followed by another one, so the text is refused although
    // "%41" alone is well formed.
    for (const char* text : {"%", "%4", "a%", "%G0", "%0g", "100%", "%%41"}) {
        EXPECT_EQ(platform::UrlEncoding::DecodeQueryValue(text), std::nullopt) << text;
        EXPECT_EQ(platform::UrlEncoding::DecodePathSegment(text), std::nullopt) << text;
    }
}

}  // namespace
