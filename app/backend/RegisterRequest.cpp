/*
 * Takes the registration fields by value, moves them into place and writes them as a JSON object.
 * Note that the phone argument goes out under the key "phoneNumber".
 */
#include "backend/RegisterRequest.h"

#include <utility>

#include <nlohmann/json.hpp>

RegisterRequest::RegisterRequest(std::string email, std::string phone, std::string password)
    : email(std::move(email)), phoneNumber(std::move(phone)), password(std::move(password)) {}

nlohmann::ordered_json RegisterRequest::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["email"] = email;
    json["phoneNumber"] = phoneNumber;
    json["password"] = password;
    return json;
}
