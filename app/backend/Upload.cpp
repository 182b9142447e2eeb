/*
 * Converts a stored file's record between JSON and the struct; FromJson and ToJson use the same
 * six names, so a record that was read can be written back.
 */
#include "backend/Upload.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

Upload Upload::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    Upload result;
    result.id = reader.Int64("id");
    result.createDate = reader.String("createDate");
    result.metaExtension = reader.String("metaExtension");
    result.metaName = reader.String("metaName");
    // The size stays text, as the backend names it, and is not parsed to a number here.
    result.metaSize = reader.String("metaSize");
    result.path = reader.String("path");
    return result;
}

nlohmann::ordered_json Upload::ToJson() const {
    // ordered_json keeps insertion order, so the assignments below fix the order of the keys.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["createDate"] = createDate;
    json["metaExtension"] = metaExtension;
    json["metaName"] = metaName;
    json["metaSize"] = metaSize;
    json["path"] = path;
    return json;
}
