/*
 * Reads one level from JSON for GameModel::FromJson; correctAnswers and wrongAnswers become
 * AnswerModel records, while answers stays a list of plain strings.
 */
#include "backend/LevelModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

LevelModel LevelModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    LevelModel result;
    result.goal = reader.String("goal");
    result.question = reader.String("question");
    result.correctAnswers = reader.Array<AnswerModel>("correctAnswers", &AnswerModel::FromJson);
    result.wrongAnswers = reader.Array<AnswerModel>("wrongAnswers", &AnswerModel::FromJson);
    result.answers = reader.StringArray("answers");
    return result;
}
