/*
 * Writes both ids, already decimal text, as the metadata object of a payment request.
 */
#include "balance/MetaData.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json MetaData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["billing_account_id"] = billing_account_id;
    json["bundle_id"] = bundle_id;
    return json;
}
