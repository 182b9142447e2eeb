#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// A sum at the payment provider: value is decimal text with a point, currency "RUB".
struct Amount {
    std::string value;
    std::string currency;

    Amount() = default;
    Amount(std::string value, std::string currency);

    // A float32 price in its shortest decimal form, point-separated, without grouping or an
    // exponent (500 -> "500", 149.5 -> "149.5"), whatever the locale.
    static std::string PriceText(float price);

    static Amount FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;
};
