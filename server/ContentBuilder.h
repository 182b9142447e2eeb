#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "CourseContent.h"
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
    // Levels of the one seeded game that has fewer than a run needs.
    static constexpr std::size_t kTooFewLevels = 3;

    ContentBuilder(Database& db, const ServerOptions& options, std::filesystem::path dataDir);

    bool Seed();

    // A UUID string that stays the same for the same lesson and game number.
    static std::string GameUuid(std::int64_t lessonId, int gameNumber);
    // The lesson's HTML as the application's lesson parser reads it: a plan heading, the plan
    // as numbered lists, then one paragraph per term. `index` is the lesson's place in its
    // section and varies the heading and the made-up plan.
    static std::string LessonBody(const CourseContent::Lesson& lesson, std::size_t index);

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
