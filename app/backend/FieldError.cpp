/*
 * Reads one validation error from its JSON object; ErrorModel::FromJson passes this function to
 * the reader for its "fieldErrors" array.
 */
#include "backend/FieldError.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

FieldError FieldError::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    FieldError result;
    result.objectName = reader.String("objectName");
    result.field = reader.String("field");
    result.message = reader.String("message");
    return result;
}
