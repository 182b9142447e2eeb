/*
 * Builds a whole lesson from one JSON object: plain fields by key, the games and their levels
 * through GameModel::FromJson, and the picture through Logo::FromJson.
 */
#include "backend/LessonModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

LessonModel LessonModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    LessonModel result;
    result.id = reader.UInt32("id");
    result.title = reader.String("title");
    result.body = reader.String("body");
    result.description = reader.String("description");
    result.videoLink = reader.String("videoLink");
    result.positionIndex = reader.Int32("positionIndex");
    result.nextLessonId = reader.Int32("nextLessonId");
    result.sectionId = reader.Int32("sectionId");
    result.games = reader.Array<GameModel>("games", &GameModel::FromJson);
    // The logo is a plain value, so LessonModel has no separate flag for a lesson without a
    // picture.
    result.logo = Logo::FromJson(reader.Object("logo"));
    result.price = reader.Double("price");
    result.sectionTitle = reader.String("sectionTitle");
    return result;
}
