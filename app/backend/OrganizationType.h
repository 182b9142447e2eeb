#pragma once

#include <string_view>

// The values of OrganizationModel::type; only the names are exchanged.
enum class OrganizationType {
    ORGANIZATION = 0,
    ADVERT = 1,
};

constexpr std::string_view OrganizationTypeName(OrganizationType type) {
    switch (type) {
        case OrganizationType::ORGANIZATION:
            return "ORGANIZATION";
        case OrganizationType::ADVERT:
            return "ADVERT";
    }
    return "";
}
