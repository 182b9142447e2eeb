#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/AnswerModel.h"

// One level of a game: quiz answers or the words hidden in the word grid.
struct LevelModel {
    std::string goal;
    std::string question;
    std::vector<AnswerModel> correctAnswers;
    std::vector<AnswerModel> wrongAnswers;
    std::vector<std::string> answers;

    static LevelModel FromJson(const nlohmann::json& json);
};
