/*
 * Takes the phone number as given, without checking or reformatting it, and writes a one-key JSON
 * object.
 */
#include "backend/PhoneRequest.h"

#include <utility>

#include <nlohmann/json.hpp>

PhoneRequest::PhoneRequest(std::string phone) : phoneNumber(std::move(phone)) {}

nlohmann::ordered_json PhoneRequest::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["phoneNumber"] = phoneNumber;
    return json;
}
