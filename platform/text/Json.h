#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Entry points to nlohmann-json that report failure as a value instead of throwing.
class Json {
public:
    // Parses a whole JSON text; nullopt for malformed text (never throws).
    static std::optional<nlohmann::json> Parse(std::string_view text);

    // Compact text; invalid UTF-8 in strings is replaced by U+FFFD rather than thrown.
    static std::string Dump(const nlohmann::json& value);
    static std::string Dump(const nlohmann::ordered_json& value);

    // The double nearest to the float's shortest decimal form, so 0.1f is written as 0.1 rather
    // than 0.10000000149011612 when stored in a JSON number.
    static double WidenFloat(float value);
};

}  // namespace platform
