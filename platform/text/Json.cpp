#include "platform/text/Json.h"

#include <charconv>
#include <cmath>

namespace platform {

std::optional<nlohmann::json> Json::Parse(std::string_view text) {
    // The parser takes a NUL byte for the end of the input and would accept "[1]\0garbage"; no
    // JSON text holds a raw NUL (not even inside a string), so such text is malformed.
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // With allow_exceptions = false a parse error yields a "discarded" value instead of a throw.
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::string Json::Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Json::Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

double Json::WidenFloat(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, widened);
    return widened;
}

}  // namespace platform
