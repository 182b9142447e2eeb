#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

// Exception-free access to JSON text and fields: a missing key or a wrong type is no value.
class JsonText {
public:
    // Deeper bodies are refused before any parsing: the writer and the walks over a value
    // recurse once per level.
    static constexpr int kMaxDepth = 64;

    // No value for text that is not JSON or nests deeper than kMaxDepth.
    static std::optional<Json> Parse(std::string_view text);
    // How deeply arrays and objects nest in `text`, read without recursion and without
    // parsing (brackets inside strings do not count); stops counting past `limit`.
    static int NestingDepth(std::string_view text, int limit = kMaxDepth);
    // Never throws: invalid UTF-8 in a string is replaced.
    static std::string Dump(const Json& value);

    static std::optional<std::string> String(const Json& object, const char* key);
    static std::optional<std::int64_t> Int64(const Json& object, const char* key);
    static std::optional<double> Number(const Json& object, const char* key);
    static std::optional<bool> Bool(const Json& object, const char* key);
    // An int64 given as a JSON integer or as decimal text ("12345678901").
    static std::optional<std::int64_t> Int64OrText(const Json& object, const char* key);
    static std::optional<std::int64_t> ParseInt64(std::string_view text);
};
