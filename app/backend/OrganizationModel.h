#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/Logo.h"
#include "backend/Upload.h"

// An organization found by its title; type is a name of OrganizationType.
struct OrganizationModel {
    std::string defaultSpecialization;
    std::string email;
    std::int64_t id = 0;
    std::int64_t inviteBonusAmount = 0;
    std::string inviteCode;
    Logo logo;
    std::string phone;
    std::string title;
    std::string type;
    std::vector<Upload> uploads;

    static OrganizationModel FromJson(const nlohmann::json& json);
};
