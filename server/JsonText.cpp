/*
 * Reads and writes JSON without throwing on bad input. Parse first bounds the nesting with
 * NestingDepth, then lets the library parse with exceptions off. The field readers share one
 * pattern: a value that is no object, a missing key and a wrong type all give nullopt, so callers
 * can use them on values they have not checked.
 */
#include "JsonText.h"

#include <algorithm>
#include <charconv>

int JsonText::NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash hides exactly the next character, so an escaped quote does not end the
            // string, while a quote after an escaped backslash does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stops at the first level past the limit: with limit 64 the answer for deeper text is
            // 65, however long the text is.
            if (deepest > limit) {
                return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard above keeps stray closing brackets from taking the depth below zero:
            // "]][[" still counts 2.
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> JsonText::Parse(std::string_view text) {
    if (NestingDepth(text) > kMaxDepth) {
        return std::nullopt;
    }
    // The `false` turns exceptions off; a syntax error then shows as a discarded value.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::string JsonText::Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> JsonText::String(const Json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A number with a fraction or an exponent, such as 5.0, is a float to the library and gives no
// value.
std::optional<std::int64_t> JsonText::Int64(const Json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

std::optional<double> JsonText::Number(const Json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<double>();
}

std::optional<bool> JsonText::Bool(const Json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        return std::nullopt;
    }
    return it->get<bool>();
}

std::optional<std::int64_t> JsonText::Int64OrText(const Json& object, const char* key) {
    if (auto number = Int64(object, key)) {
        return number;
    }
    if (auto text = String(object, key)) {
        return ParseInt64(*text);
    }
    return std::nullopt;
}

std::optional<std::int64_t> JsonText::ParseInt64(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with `end` short
    // of the text, and the end check refuses it. Overflow sets `error`, as do a leading space and
    // a "+".
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}
