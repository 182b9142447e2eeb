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
    static std::optional<Json> Parse(std::string_view text);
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
