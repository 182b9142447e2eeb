#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

// A coin bundle offered for sale; price is in roubles.
struct BundleModel {
    std::uint32_t id = 0;
    float price = 0.0f;
    std::int32_t coinCount = 0;
    bool available = false;

    static BundleModel FromJson(const nlohmann::json& json);
};
