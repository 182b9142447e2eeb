/*
 * Holds profile fields with no member for an organization id, which is how ToJson comes to write
 * no such key, not even a zero or null one. The record owns copies, so it can outlive the profile
 * it was built from.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/ProfileModel.h"
#include "backend/Upload.h"

// The profile update sent when entryOrganizationId is 0: the profile without either
// organization id, so none is sent.
struct ProfileModelNonEntryOrganizationId {
    bool activated = false;
    std::vector<std::string> authorities;
    std::string email;
    std::string fullName;
    std::int64_t id = 0;
    float balance = 0.0f;
    std::int64_t billingAccountId = 0;
    std::string login;
    std::string logoUrl;
    std::string organizationTitle;
    std::string phoneNumber;
    std::string specialization;
    std::string status;
    std::vector<Upload> uploads;

    ProfileModelNonEntryOrganizationId() = default;
    // Explicit, because the conversion loses data and should be visible at the call.
    explicit ProfileModelNonEntryOrganizationId(const ProfileModel& profile);
    ProfileModelNonEntryOrganizationId Clone() const;

    nlohmann::ordered_json ToJson() const;
};
