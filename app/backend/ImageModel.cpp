/*
 * Reads a picture record from JSON by key; metaSize is read as a signed 32-bit number here,
 * whereas Logo keeps its metaSize as text.
 */
#include "backend/ImageModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

ImageModel ImageModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    ImageModel result;
    result.id = reader.UInt32("id");
    result.path = reader.String("path");
    result.metaName = reader.String("metaName");
    result.metaExtension = reader.String("metaExtension");
    result.metaSize = reader.Int32("metaSize");
    result.createDate = reader.String("createDate");
    return result;
}
