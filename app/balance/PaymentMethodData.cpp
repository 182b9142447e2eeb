/*
 * Converts the confirmation part of a payment both ways, for the request through ToJson and for
 * the answer through FromJson.
 */
#include "balance/PaymentMethodData.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

PaymentMethodData PaymentMethodData::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    PaymentMethodData result;
    // The struct's own defaults serve as the reader's fallback for type and return_url;
    // confirmation_url has none.
    result.type = reader.String("type", result.type);
    result.return_url = reader.String("return_url", result.return_url);
    result.confirmation_url = reader.String("confirmation_url");
    return result;
}

nlohmann::ordered_json PaymentMethodData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["type"] = type;
    json["return_url"] = return_url;
    json["confirmation_url"] = confirmation_url;
    return json;
}
