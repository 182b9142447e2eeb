#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// A picture stored by the backend. Its "id" (of no fixed JSON type) and "createDate" are
// neither read nor kept.
struct Logo {
    std::string path;
    std::string metaName;
    std::string metaSize;
    std::string metaExtension;

    static Logo FromJson(const nlohmann::json& json);
};
