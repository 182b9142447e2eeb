#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "balance/Amount.h"
#include "balance/PaymentMethodData.h"

// The provider's answer about a payment; status is a name of StatusPayment.
struct Payment {
    std::string id;
    std::string status;
    Amount amount;
    PaymentMethodData confirmation;

    static Payment FromJson(const nlohmann::json& json);
};
