/*
 * Copies a full profile into a narrower record and writes that record as JSON. The converting
 * constructor takes over the listed fields one by one, and ToJson writes the same fields, so a
 * field added to one has to be added to the other by hand. The source profile is not referred to
 * after construction.
 */
#include "backend/ProfileModelNonEntryOrganizationId.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/text/Json.h"

ProfileModelNonEntryOrganizationId::ProfileModelNonEntryOrganizationId(const ProfileModel& profile)
    : activated(profile.activated),
      authorities(profile.authorities),
      email(profile.email),
      fullName(profile.fullName),
      id(profile.id),
      balance(profile.balance),
      billingAccountId(profile.billingAccountId),
      login(profile.login),
      logoUrl(profile.logoUrl),
      organizationTitle(profile.organizationTitle),
      phoneNumber(profile.phoneNumber),
      specialization(profile.specialization),
      status(profile.status),
      uploads(profile.uploads) {}

ProfileModelNonEntryOrganizationId ProfileModelNonEntryOrganizationId::Clone() const {
    return *this;
}

nlohmann::ordered_json ProfileModelNonEntryOrganizationId::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["activated"] = activated;
    json["authorities"] = authorities;
    json["email"] = email;
    json["fullName"] = fullName;
    json["id"] = id;
    // Assigned directly, a float is stored by the library as a double and prints its widening
    // digits: 0.1f would come out as 0.10000000149011612.
    json["balance"] = platform::Json::WidenFloat(balance);
    json["billingAccountId"] = billingAccountId;
    json["login"] = login;
    json["logoUrl"] = logoUrl;
    json["organizationTitle"] = organizationTitle;
    json["phoneNumber"] = phoneNumber;
    json["specialization"] = specialization;
    json["status"] = status;
    // Starting from an explicit array makes a profile without uploads send [] rather than null.
    nlohmann::ordered_json uploadsJson = nlohmann::ordered_json::array();
    for (const Upload& entry : uploads) {
        uploadsJson.push_back(entry.ToJson());
    }
    json["uploads"] = std::move(uploadsJson);
    return json;
}
