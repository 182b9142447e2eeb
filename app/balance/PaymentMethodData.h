#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// The confirmation part of a payment: the request asks for a redirect back to the
// application, the answer carries the page where the user confirms.
struct PaymentMethodData {
    std::string type = "redirect";
    std::string return_url = "vemo://main";
    std::string confirmation_url;

    static PaymentMethodData FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;
};
