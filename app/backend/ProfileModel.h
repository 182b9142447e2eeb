#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/Upload.h"

// The current user's profile, read from the backend and written back on edits.
struct ProfileModel {
    bool activated = false;
    std::vector<std::string> authorities;
    std::string email;
    std::string fullName;
    std::int64_t id = 0;
    float balance = 0.0f;
    std::int64_t billingAccountId = 0;
    std::string login;
    std::string logoUrl;
    std::int64_t organizationId = 0;
    // 0 when the user joined no organization with an invite code.
    std::int64_t entryOrganizationId = 0;
    std::string organizationTitle;
    std::string phoneNumber;
    std::string specialization;
    std::string status;
    std::vector<Upload> uploads;

    // A value copy: the editor changes the clone and the held profile only changes when the
    // backend answers.
    ProfileModel Clone() const;

    static ProfileModel FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;
};
