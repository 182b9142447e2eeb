#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "balance/Amount.h"
#include "balance/MetaData.h"
#include "balance/PaymentMethodData.h"

// Body of a payment creation at the provider.
struct PaymentRequest {
    std::string description = "Пополнение баланса";
    bool capture = true;
    Amount amount = {"", "RUB"};
    PaymentMethodData confirmation;
    MetaData metadata;

    PaymentRequest() = default;

    // The request for one coin bundle, with the amount and metadata filled in.
    static PaymentRequest ForBundle(float price, std::uint32_t bundleId,
                                    std::int64_t billingAccountId);

    nlohmann::ordered_json ToJson() const;
};
