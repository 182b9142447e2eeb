#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Body of the e-mail and password sign-in.
struct LoginRequest {
    std::string username;
    std::string password;
    bool rememberMe = true;

    LoginRequest() = default;
    LoginRequest(std::string username, std::string password);
    nlohmann::ordered_json ToJson() const;
};
