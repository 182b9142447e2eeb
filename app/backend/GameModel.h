#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/LevelModel.h"

// One mini-game of a lesson; gameType is "BALDA" or "QUIZ".
struct GameModel {
    std::string gameType;
    std::int32_t answerTimeInSeconds = 0;
    std::string uuid;
    std::vector<LevelModel> levels;

    static GameModel FromJson(const nlohmann::json& json);
};
