/*
 * Holds an answer's text and picture, both filled by FromJson.
 */
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "backend/ImageModel.h"

// One quiz answer.
struct AnswerModel {
    std::string value;
    ImageModel image;

    static AnswerModel FromJson(const nlohmann::json& json);
};
