/*
 * Builds a section from its JSON object, reading each field by its wire name through one
 * JsonReader and handing the nested logo to Logo::FromJson.
 */
#include "backend/SectionModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

SectionModel SectionModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    SectionModel result;
    result.id = reader.UInt32("id");
    result.title = reader.String("title");
    result.videoLink = reader.String("videoLink");
    result.positionIndex = reader.Int32("positionIndex");
    result.nextSectionId = reader.Int64("nextSectionId");
    result.lessonCount = reader.Int32("lessonCount");
    result.logo = Logo::FromJson(reader.Object("logo"));
    return result;
}
