/*
 * Checks how JsonReader turns parsed JSON into typed values: which values convert, which are
 * refused and what is returned instead. Each test parses a literal with Parsed, keeps the result
 * in a local variable and lays a reader over it, so the JSON outlives the reader. Most tests ask
 * for fallbacks that differ from the stored value, so a refused value can be told from one that
 * was read.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/Json.h"
#include "platform/text/JsonReader.h"

namespace {

nlohmann::json Parsed(const char* text) {
    // value() throws when Parse gave nothing, so a mistake in a test's literal fails that test
    // instead of passing as null.
    return platform::Json::Parse(text).value();
}

TEST(JsonReaderTest, MissingKeysAndOtherTypesGiveTheFallback) {
    // Most keys are named after the type asked for and hold another one. Numbers in quotes are not
    // converted, so "5" read as an integer gives 7, the fallback. The entry "uint" is a number,
    // but -1 is outside the unsigned range.
    const nlohmann::json json = Parsed(R"({
        "text": true, "flag": "true", "int": "5", "uint": -1, "long": "9", "real": "1.5",
        "object": [1], "array": {"a": 1}, "null": null
    })");
    const platform::JsonReader reader(json);
    for (const char* key : {"text", "missing", "null"}) {
        EXPECT_EQ(reader.String(key, "fallback"), "fallback") << key;
    }
    for (const char* key : {"flag", "missing", "null"}) {
        EXPECT_TRUE(reader.Bool(key, true)) << key;
    }
    EXPECT_EQ(reader.Int32("int", 7), 7);
    EXPECT_EQ(reader.UInt32("uint", 7), 7u);
    EXPECT_EQ(reader.Int64("long", 7), 7);
    EXPECT_EQ(reader.Double("real", 7.0), 7.0);
    EXPECT_EQ(reader.Float("real", 7.0f), 7.0f);
    EXPECT_TRUE(reader.Object("object").empty());
    // An empty array would pass the check above as well; this one makes sure that the result is an
    // object.
    EXPECT_TRUE(reader.Object("object").is_object());
    EXPECT_TRUE(reader.StringArray("array").empty());
    EXPECT_TRUE(reader.Int64Array("missing").empty());
}

TEST(JsonReaderTest, ReaderOverANonObjectReadsOnlyFallbacks) {
    // The key "0" shows that an array is not read by position: [1,2] has an element 0, yet Has is
    // false and Int32 gives -1.
    for (const char* text : {"[1,2]", "\"text\"", "42", "null"}) {
        const nlohmann::json json = Parsed(text);
        const platform::JsonReader reader(json);
        EXPECT_FALSE(reader.IsObject()) << text;
        EXPECT_FALSE(reader.Has("0")) << text;
        EXPECT_EQ(reader.Int32("0", -1), -1) << text;
        EXPECT_TRUE(reader.Object("0").is_object()) << text;
    }
}

TEST(JsonReaderTest, IntegersAreRangeCheckedAndExact) {
    // Each row holds one JSON number and the results of reading it as three types. 2147483648 is
    // one above the int32 maximum, so Int32 gives its fallback -99 while the other two return the
    // number. A fraction or exponent is accepted when the value is whole: 1e3 reads as 1000, but
    // 12.5 gives all three fallbacks.
    const struct {
        const char* json;
        std::int64_t int64;
        std::int32_t int32;
        std::uint32_t uint32;
    } cases[] = {
        // Values that a double would round: 2^53 + 1 and the int64 limits. Fallbacks: -5, -99, 9.
        {"9007199254740993", 9007199254740993, -99, 9},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), -99, 9},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), -99, 9},
        {"9223372036854775808", -5, -99, 9},
        {"2147483647", 2147483647, 2147483647, 2147483647u},
        {"2147483648", 2147483648, -99, 2147483648u},
        {"-2147483648", -2147483648LL, std::numeric_limits<std::int32_t>::min(), 9},
        {"4294967295", 4294967295, -99, 4294967295u},
        {"4294967296", 4294967296, -99, 9},
        {"-1", -1, -1, 9},
        {"0", 0, 0, 0},
        {"1e3", 1000, 1000, 1000u},
        {"12.0", 12, 12, 12u},
        {"-2147483648.0", -2147483648LL, std::numeric_limits<std::int32_t>::min(), 9},
        {"2147483648.0", 2147483648, -99, 2147483648u},
        {"12.5", -5, -99, 9},
        {"1e300", -5, -99, 9},
        {"\"12\"", -5, -99, 9},
        {"true", -5, -99, 9},
    };
    for (const auto& testCase : cases) {
        // The text is pasted in without quotes, giving {"n":1e3} for example, so the JSON parser
        // decides whether the number is stored as an integer or as floating point.
        const nlohmann::json json = Parsed((std::string("{\"n\":") + testCase.json + "}").c_str());
        const platform::JsonReader reader(json);
        EXPECT_EQ(reader.Int64("n", -5), testCase.int64) << testCase.json;
        EXPECT_EQ(reader.Int32("n", -99), testCase.int32) << testCase.json;
        EXPECT_EQ(reader.UInt32("n", 9), testCase.uint32) << testCase.json;
    }
}

TEST(JsonReaderTest, StringsReadNumbersAsDecimalText) {
    // The value of "d" is the largest unsigned 64-bit integer. It does not fit a signed one, and a
    // double would round it, so its digits come out right only if it stays unsigned.
    const nlohmann::json json =
        Parsed(R"({"a": "Привет", "b": 400, "c": -7, "d": 18446744073709551615, "e": 2.5})");
    const platform::JsonReader reader(json);
    EXPECT_EQ(reader.String("a"), "Привет");
    EXPECT_EQ(reader.String("b"), "400");
    EXPECT_EQ(reader.String("c"), "-7");
    EXPECT_EQ(reader.String("d"), "18446744073709551615");
    EXPECT_EQ(reader.String("e"), "2.5");
}

TEST(JsonReaderTest, FloatingPointReadsAnyNumber) {
    const nlohmann::json json = Parsed(R"({"i": 3, "f": 149.5, "huge": 1e300})");
    const platform::JsonReader reader(json);
    EXPECT_EQ(reader.Double("i"), 3.0);
    EXPECT_EQ(reader.Float("f"), 149.5f);
    EXPECT_EQ(reader.Double("huge"), 1e300);
    // Out of float's range: the fallback rather than an undefined narrowing.
    EXPECT_EQ(reader.Float("huge", -1.0f), -1.0f);
}

TEST(JsonReaderTest, ArraysReadEachElementAndKeepPositions) {
    const nlohmann::json json = Parsed(R"({
        "ids": [1, 9007199254740993, "x", -4],
        "names": ["a", 2, null],
        "objects": [{"v": 1}, 5, {"v": 3}]
    })");
    const platform::JsonReader reader(json);
    // The string "x" becomes 0 instead of being dropped, so -4 keeps index 3. In the same way null
    // becomes an empty string below.
    EXPECT_EQ(reader.Int64Array("ids"), (std::vector<std::int64_t>{1, 9007199254740993, 0, -4}));
    EXPECT_EQ(reader.StringArray("names"), (std::vector<std::string>{"a", "2", ""}));
    // The function is called for the element 5 as well. A reader over a non-object gives its
    // fallback, hence the -1 in the middle.
    const std::vector<int> values = reader.Array<int>("objects", [](const nlohmann::json& element) {
        return platform::JsonReader(element).Int32("v", -1);
    });
    EXPECT_EQ(values, (std::vector<int>{1, -1, 3}));
}

}  // namespace
