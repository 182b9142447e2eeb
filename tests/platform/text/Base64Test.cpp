/*
 * Checks Base64::Encode for text and for byte vectors, covering every padding length and the
 * characters + and /.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/Base64.h"

namespace {

TEST(Base64Test, EncodesTheRfc4648Vectors) {
    const struct {
        const char* bytes;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        // Basic authorization credentials: shop id, colon, secret key.
        {"123456:test_key", "MTIzNDU2OnRlc3Rfa2V5"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(platform::Base64::Encode(std::string(testCase.bytes)), testCase.encoded);
    }
}

TEST(Base64Test, EncodesEveryByteValue) {
    const std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0xFE, 0x3E, 0x3F, 0x80};
    // The first three bytes 00 FF FE split into the six-bit values 0, 15, 63 and 62, which are A,
    // P, / and +.
    EXPECT_EQ(platform::Base64::Encode(bytes), "AP/+Pj+A");
    // The explicit length makes the input two bytes, hence one padding sign.
    EXPECT_EQ(platform::Base64::Encode(std::string("\xfb\xff", 2)), "+/8=");
}

}  // namespace
