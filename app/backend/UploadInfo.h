#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "backend/FileType.h"

// Attaches an uploaded file to the profile; fileType carries the name of a FileType.
struct UploadInfo {
    std::int64_t uploadId = 0;
    std::string fileType;

    UploadInfo() = default;
    UploadInfo(std::int64_t uploadId, FileType fileType);
    nlohmann::ordered_json ToJson() const;
};
