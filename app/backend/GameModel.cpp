/*
 * Reads one game from JSON together with the levels nested in it, through LevelModel::FromJson;
 * LessonModel::FromJson uses it in turn for "games".
 */
#include "backend/GameModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

GameModel GameModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    GameModel result;
    result.gameType = reader.String("gameType");
    result.answerTimeInSeconds = reader.Int32("answerTimeInSeconds");
    result.uuid = reader.String("uuid");
    result.levels = reader.Array<LevelModel>("levels", &LevelModel::FromJson);
    return result;
}
