/*
 * Builds the JSON body of the code check. The ordered JSON type keeps the keys in the order they
 * are added.
 */
#include "backend/CodeRequest.h"

#include <utility>

#include <nlohmann/json.hpp>

CodeRequest::CodeRequest(std::string code, std::string phone)
    : authCode(std::move(code)), phoneNumber(std::move(phone)) {}

nlohmann::ordered_json CodeRequest::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["authCode"] = authCode;
    json["phoneNumber"] = phoneNumber;
    json["rememberMe"] = rememberMe;
    return json;
}
