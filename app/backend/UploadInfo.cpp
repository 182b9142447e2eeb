/*
 * Builds the body that attaches an upload, storing the file type by name so that ToJson only
 * copies.
 */
#include "backend/UploadInfo.h"

#include <nlohmann/json.hpp>

// The parameters hide the members in these initialisers, so FileTypeName receives the enum
// argument.
UploadInfo::UploadInfo(std::int64_t uploadId, FileType fileType)
    : uploadId(uploadId), fileType(FileTypeName(fileType)) {}

nlohmann::ordered_json UploadInfo::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["uploadId"] = uploadId;
    json["fileType"] = fileType;
    return json;
}
