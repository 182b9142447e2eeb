/*
 * Builds the sign-in body and writes it as JSON.
 */
#include "backend/LoginRequest.h"

#include <utility>

#include <nlohmann/json.hpp>

LoginRequest::LoginRequest(std::string username, std::string password)
    : username(std::move(username)), password(std::move(password)) {}

// ordered_json keeps insertion order, so the assignments below fix the order of the keys.
nlohmann::ordered_json LoginRequest::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["username"] = username;
    json["password"] = password;
    json["rememberMe"] = rememberMe;
    return json;
}
