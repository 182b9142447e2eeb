/*
 * Checks that Json::Parse accepts exactly one complete JSON value and reports anything else as no
 * value, and that Dump and WidenFloat write the expected text.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/text/Json.h"

namespace {

TEST(JsonTest, ParseReportsMalformedTextAsNoValue) {
    // Two entries, {"a":1}} and [1] [2], begin with a complete value and fail only because of what
    // follows it.
    const std::string_view malformed[] = {
        "", "   ", "{", "[1,", "{\"a\":}", "nul", "{\"a\":1}}", "'single'", "\xff\xfe", "[1] [2]",
    };
    for (const std::string_view text : malformed) {
        EXPECT_FALSE(platform::Json::Parse(text).has_value()) << text;
    }
}

TEST(JsonTest, ParseRejectsTextWithANulByte) {
    // nlohmann-json stops at a NUL: without the check a value followed by a NUL and more bytes
    // reads as the value alone, and an array endpoint (which wraps the body) and a record
    // endpoint disagree about the same body.
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL. Without it "1\0" would shrink to the valid text 1.
    const std::string withNul[] = {
        "[{\"id\":3}]\0]"s, "{\"a\":1}\0{\"b\":2}"s, "1\0"s, "\0"s, "[\"a\0b\"]"s,
    };
    for (const std::string& text : withNul) {
        EXPECT_FALSE(platform::Json::Parse(text).has_value()) << text.size();
    }
    EXPECT_EQ(platform::Json::Parse("\"a\\u0000b\"").value(), "a"s + '\0' + "b");
}

TEST(JsonTest, ParseReadsEveryTopLevelValue) {
    const auto object = platform::Json::Parse(R"( {"a": [1, 2.5, "x", null, true]} )");
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->at("a").size(), 5u);
    EXPECT_TRUE(platform::Json::Parse("[]").value().is_array());
    EXPECT_TRUE(platform::Json::Parse("null").value().is_null());
    EXPECT_EQ(platform::Json::Parse("\"Привет\"").value(), "Привет");
}

TEST(JsonTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    nlohmann::ordered_json value = {{"text", std::string("a\xff"
                                                         "b")}};
    EXPECT_EQ(platform::Json::Dump(value),
              "{\"text\":\"a\xEF\xBF\xBD"
              "b\"}");
}

TEST(JsonTest, WidenFloatKeepsTheShortestDecimalForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"}, {149.5f, "149.5"}, {500.0f, "500.0"}, {-3.3f, "-3.3"}, {0.0f, "0.0"}};
    for (const auto& testCase : cases) {
        // A plain conversion of 0.1f to double would print as 0.10000000149011612. The check below
        // also requires that narrowing the result gives the same float again.
        const nlohmann::json number = platform::Json::WidenFloat(testCase.value);
        EXPECT_EQ(number.dump(), testCase.text);
        EXPECT_EQ(static_cast<float>(number.get<double>()), testCase.value);
    }
}

}  // namespace
