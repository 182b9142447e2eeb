/*
 * Declares a plain value that can be copied into a request-building step and serialized again for
 * a retry.
 */
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Body of the registration.
struct RegisterRequest {
    std::string email;
    std::string phoneNumber;
    std::string password;

    RegisterRequest() = default;
    RegisterRequest(std::string email, std::string phone, std::string password);
    nlohmann::ordered_json ToJson() const;
};
