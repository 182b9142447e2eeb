/*
 * Turns the JSON body of a failed call into an ErrorModel, looking up each member under its own
 * name and handing the entries of "fieldErrors" to FieldError::FromJson, so one result carries
 * both levels.
 */
#include "backend/ErrorModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

ErrorModel ErrorModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    ErrorModel result;
    result.entityName = reader.String("entityName");
    result.errorKey = reader.String("errorKey");
    result.type = reader.String("type");
    result.path = reader.String("path");
    result.status = reader.String("status");
    result.title = reader.String("title");
    result.message = reader.String("message");
    result.fieldErrors = reader.Array<FieldError>("fieldErrors", &FieldError::FromJson);
    return result;
}
