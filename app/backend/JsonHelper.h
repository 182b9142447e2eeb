#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text/Json.h"

// Reads the top-level JSON arrays of the backend as the object {"Items": [...]}.
class JsonHelper {
public:
    // "{\"Items\":" + value + "}", value without a leading byte order mark.
    static std::string FixJson(std::string_view value);

    // The records of the "Items" array of wrapped text, each read with T::FromJson. nullopt when
    // the text is not JSON or holds no "Items" array, so a caller can tell unreadable text from
    // an empty page.
    template <class T>
    static std::optional<std::vector<T>> FromJson(const std::string& json) {
        const std::optional<nlohmann::json> parsed = platform::Json::Parse(json);
        if (!parsed || !parsed->is_object()) {
            return std::nullopt;
        }
        const auto items = parsed->find("Items");
        if (items == parsed->end() || !items->is_array()) {
            return std::nullopt;
        }
        std::vector<T> result;
        result.reserve(items->size());
        for (const nlohmann::json& item : *items) {
            result.push_back(T::FromJson(item));
        }
        return result;
    }
};
