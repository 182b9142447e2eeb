#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Metadata of a payment, through which the backend credits the right account with the right
// bundle; both ids travel as decimal text.
struct MetaData {
    std::string billing_account_id;
    std::string bundle_id;

    nlohmann::ordered_json ToJson() const;
};
