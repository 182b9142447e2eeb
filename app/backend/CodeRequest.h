/*
 * Carries the typed code and phone number to the backend.
 */
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Body of the SMS-code check.
struct CodeRequest {
    std::string authCode;
    std::string phoneNumber;
    // The constructor leaves this alone, so it is sent as true unless changed.
    bool rememberMe = true;

    CodeRequest() = default;
    CodeRequest(std::string code, std::string phone);
    nlohmann::ordered_json ToJson() const;
};
