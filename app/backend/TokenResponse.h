#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Answer of both sign-in endpoints; id_token is the bearer token.
struct TokenResponse {
    std::string id_token;

    static TokenResponse FromJson(const nlohmann::json& json);
};
