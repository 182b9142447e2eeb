#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

// A file stored by the backend: the answer of an upload and an entry of a profile.
struct Upload {
    std::int64_t id = 0;
    std::string createDate;
    std::string metaExtension;
    std::string metaName;
    std::string metaSize;
    std::string path;

    static Upload FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;
};
