/*
 * Carries a lesson with its games and picture held by value, so copying a lesson copies its list
 * of games too.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/GameModel.h"
#include "backend/Logo.h"

// One lesson of a section.
struct LessonModel {
    std::uint32_t id = 0;
    std::string title;
    std::string body;
    std::string description;
    std::string videoLink;
    std::int32_t positionIndex = 0;
    // Signed, unlike id: in a direct comparison with id, -1 would convert to 4294967295.
    std::int32_t nextLessonId = 0;
    std::int32_t sectionId = 0;
    std::vector<GameModel> games;
    Logo logo;
    double price = 0.0;
    std::string sectionTitle;

    static LessonModel FromJson(const nlohmann::json& json);
};
