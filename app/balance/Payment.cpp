/*
 * Builds a payment from the provider's answer, leaving the nested amount and confirmation to their
 * own FromJson; status stays the text received.
 */
#include "balance/Payment.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

Payment Payment::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    Payment result;
    result.id = reader.String("id");
    result.status = reader.String("status");
    result.amount = Amount::FromJson(reader.Object("amount"));
    result.confirmation = PaymentMethodData::FromJson(reader.Object("confirmation"));
    return result;
}
