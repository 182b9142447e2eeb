#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The user's progress held by the server: open and finished lessons (ids) and games
// (uuids).
struct ProgressModel {
    std::int64_t profileId = 0;
    std::vector<std::int64_t> availableLessons;
    std::vector<std::int64_t> finishedLessons;
    std::vector<std::string> availableGames;
    std::vector<std::string> finishedGames;

    static ProgressModel FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;
};
