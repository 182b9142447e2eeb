/*
 * Assembles the body of a payment creation: ForBundle fills in what differs per purchase, the
 * member defaults supply the rest, and ToJson nests the parts' own JSON.
 */
#include "balance/PaymentRequest.h"

#include <string>

#include <nlohmann/json.hpp>

PaymentRequest PaymentRequest::ForBundle(float price, std::uint32_t bundleId,
                                         std::int64_t billingAccountId) {
    PaymentRequest request;
    // Only the value is set, so the currency keeps its default; a price of 149.5 becomes "149.5".
    request.amount.value = Amount::PriceText(price);
    request.metadata.billing_account_id = std::to_string(billingAccountId);
    request.metadata.bundle_id = std::to_string(bundleId);
    return request;
}

nlohmann::ordered_json PaymentRequest::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["description"] = description;
    json["capture"] = capture;
    json["amount"] = amount.ToJson();
    json["confirmation"] = confirmation.ToJson();
    json["metadata"] = metadata.ToJson();
    return json;
}
