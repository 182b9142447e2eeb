/*
 * Reads an answer from JSON, leaving the nested "image" object to ImageModel's own parser.
 */
#include "backend/AnswerModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

AnswerModel AnswerModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    AnswerModel result;
    result.value = reader.String("value");
    result.image = ImageModel::FromJson(reader.Object("image"));
    return result;
}
