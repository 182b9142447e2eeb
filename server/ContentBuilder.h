#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Database.h"
#include "ServerOptions.h"

// Writes the demo content into an empty database and draws its pictures into DATA/media:
// sections and lessons with games, organizations, promo codes, bundles and demo accounts.
class ContentBuilder {
public:
    static constexpr const char* kDemoVideoPath = "/media/video/demo.mp4";
    static constexpr const char* kDemoEmail = "demo@medlearn.local";
    static constexpr const char* kActivePhone = "+79990000001";
    static constexpr const char* kPendingPhone = "+79990000002";
    static constexpr const char* kDemoPhone = "+79990000003";

    ContentBuilder(Database& db, const ServerOptions& options, std::filesystem::path dataDir);

    bool Seed();

    // A UUID string that stays the same for the same lesson and game number.
    static std::string GameUuid(std::int64_t lessonId, int gameNumber);
    static std::string LessonBody(const std::string& lessonTitle,
                                  const std::vector<std::pair<std::string, std::string>>& terms);

private:
    bool SeedCatalogue();
    bool SeedOrganizations();
    bool SeedAccounts();
    std::string DemoPassword();

    Database& db;
    const ServerOptions& options;
    std::filesystem::path dataDir;
    std::filesystem::path mediaDir;
};
