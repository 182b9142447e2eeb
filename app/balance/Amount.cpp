/*
 * Carries a sum as text between prices, JSON and the payment provider: PriceText makes the text
 * from a float, and FromJson and ToJson move it unchanged, so no rounding happens on the way.
 */
#include "balance/Amount.h"

#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

Amount::Amount(std::string value, std::string currency)
    : value(std::move(value)), currency(std::move(currency)) {}

std::string Amount::PriceText(float price) {
    // std::to_chars ignores the locale; fixed notation keeps large sums free of an exponent.
    char buffer[64];
    // Without a precision argument to_chars writes the shortest digits that read back as the same
    // float: 0.1f gives "0.1", where widening it to double first would give a long tail.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::fixed);
    if (written.ec != std::errc()) {
        return "0";
    }
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, written.ptr);
}

Amount Amount::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    Amount result;
    result.value = reader.String("value");
    result.currency = reader.String("currency");
    return result;
}

nlohmann::ordered_json Amount::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["value"] = value;
    json["currency"] = currency;
    return json;
}
