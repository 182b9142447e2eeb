/*
 * Converts the profile between JSON and ProfileModel in both directions. FromJson and ToJson use
 * the same set of keys, so a profile that was read, cloned and edited can be written back as a
 * whole. A new field has to be added to both, or its value is lost on the way back.
 */
#include "backend/ProfileModel.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/text/Json.h"
#include "platform/text/JsonReader.h"

ProfileModel ProfileModel::Clone() const {
    return *this;
}

ProfileModel ProfileModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    ProfileModel result;
    result.activated = reader.Bool("activated");
    result.authorities = reader.StringArray("authorities");
    result.email = reader.String("email");
    result.fullName = reader.String("fullName");
    result.id = reader.Int64("id");
    result.balance = reader.Float("balance");
    result.billingAccountId = reader.Int64("billingAccountId");
    result.login = reader.String("login");
    result.logoUrl = reader.String("logoUrl");
    result.organizationId = reader.Int64("organizationId");
    result.entryOrganizationId = reader.Int64("entryOrganizationId");
    result.organizationTitle = reader.String("organizationTitle");
    result.phoneNumber = reader.String("phoneNumber");
    result.specialization = reader.String("specialization");
    result.status = reader.String("status");
    result.uploads = reader.Array<Upload>("uploads", &Upload::FromJson);
    return result;
}

nlohmann::ordered_json ProfileModel::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["activated"] = activated;
    json["authorities"] = authorities;
    json["email"] = email;
    json["fullName"] = fullName;
    json["id"] = id;
    // A plain conversion to double would write the float 0.1f as 0.10000000149011612, so balance
    // goes through WidenFloat first.
    json["balance"] = platform::Json::WidenFloat(balance);
    json["billingAccountId"] = billingAccountId;
    json["login"] = login;
    json["logoUrl"] = logoUrl;
    json["organizationId"] = organizationId;
    json["entryOrganizationId"] = entryOrganizationId;
    json["organizationTitle"] = organizationTitle;
    json["phoneNumber"] = phoneNumber;
    json["specialization"] = specialization;
    json["status"] = status;
    // Starting from array() makes a profile without uploads write [] for the key; a
    // default-constructed JSON value would write null.
    nlohmann::ordered_json uploadsJson = nlohmann::ordered_json::array();
    for (const Upload& entry : uploads) {
        uploadsJson.push_back(entry.ToJson());
    }
    json["uploads"] = std::move(uploadsJson);
    return json;
}
