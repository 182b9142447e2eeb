/*
 * Holds one catalogue section as plain values, which stay zero or empty until FromJson fills a new
 * one.
 */
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "backend/Logo.h"

// One section of the catalogue.
struct SectionModel {
    std::uint32_t id = 0;
    std::string title;
    std::string videoLink;
    std::int32_t positionIndex = 0;
    // Signed and 64 bits wide, while id is unsigned and 32 bits wide, so storing it as an id would
    // narrow it.
    std::int64_t nextSectionId = 0;
    std::int32_t lessonCount = 0;
    Logo logo;

    static SectionModel FromJson(const nlohmann::json& json);
};
