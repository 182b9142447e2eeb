/*
 * Builds the per-profile keys from one pattern, so flags and levels of different profiles stay
 * apart.
 */
#include "ui/StoreKeys.h"

namespace StoreKeys {

namespace {

std::string OfProfile(std::int64_t profileId, const std::string& what, const std::string& id,
                      const std::string& suffix) {
    // Profile 7 and section 12 give "Profile_7_Section_12_FirstVisit". Changing any part of the
    // pattern leaves values stored under the old keys unread.
    return "Profile_" + std::to_string(profileId) + "_" + what + "_" + id + "_" + suffix;
}

}  // namespace

std::string SectionFirstVisit(std::int64_t profileId, std::uint32_t sectionId) {
    return OfProfile(profileId, "Section", std::to_string(sectionId), "FirstVisit");
}

std::string LessonFirstVisit(std::int64_t profileId, std::uint32_t lessonId) {
    return OfProfile(profileId, "Lesson", std::to_string(lessonId), "FirstVisit");
}

std::string GameLevel(std::int64_t profileId, const std::string& gameUuid) {
    return OfProfile(profileId, "Game", gameUuid, "LevelId");
}

}  // namespace StoreKeys
