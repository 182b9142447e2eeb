#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Body of the SMS-code request.
struct PhoneRequest {
    std::string phoneNumber;

    PhoneRequest() = default;
    explicit PhoneRequest(std::string phone);
    nlohmann::ordered_json ToJson() const;
};
