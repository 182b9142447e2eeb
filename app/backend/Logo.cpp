/*
 * Reads a picture record from JSON for lessons and organizations; metaSize is read as text, not as
 * a number.
 */
#include "backend/Logo.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

Logo Logo::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    Logo result;
    result.path = reader.String("path");
    result.metaName = reader.String("metaName");
    result.metaSize = reader.String("metaSize");
    result.metaExtension = reader.String("metaExtension");
    return result;
}
