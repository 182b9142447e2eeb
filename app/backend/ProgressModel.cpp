/*
 * Converts the progress record between JSON and its struct. Both directions use the same five
 * keys, so a renamed key has to change in FromJson and ToJson together. Lesson lists hold integers
 * and game lists hold strings, which is why their readers differ.
 */
#include "backend/ProgressModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

ProgressModel ProgressModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    ProgressModel result;
    result.profileId = reader.Int64("profileId");
    result.availableLessons = reader.Int64Array("availableLessons");
    result.finishedLessons = reader.Int64Array("finishedLessons");
    result.availableGames = reader.StringArray("availableGames");
    result.finishedGames = reader.StringArray("finishedGames");
    return result;
}

nlohmann::ordered_json ProgressModel::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["profileId"] = profileId;
    json["availableLessons"] = availableLessons;
    json["finishedLessons"] = finishedLessons;
    json["availableGames"] = availableGames;
    json["finishedGames"] = finishedGames;
    return json;
}
