/*
 * Holds a picture's path and file metadata as plain values, zero or empty until FromJson fills
 * them.
 */
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Picture of a quiz answer.
struct ImageModel {
    std::uint32_t id = 0;
    std::string path;
    std::string metaName;
    std::string metaExtension;
    std::int32_t metaSize = 0;
    std::string createDate;

    static ImageModel FromJson(const nlohmann::json& json);
};
