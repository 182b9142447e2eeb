#pragma once

#include <cstdint>
#include <string>

// Every key the application keeps in its stores, built in this one place. The stored
// properties put their prefix in front of these names ("BOOL_HASHED_" for BoolHashed,
// "FLOAT_HASHED_" for FloatHashed, "ViewType_HASHED_" for ViewTypeProperty); the sign-in
// token's name is the whole key in the credential store. Ids are written in plain decimal,
// a game by its UUID exactly as its record holds it.
namespace StoreKeys {

// The credential store's key of the sign-in token.
inline constexpr const char* kToken = "token";
// BoolHashed flags.
inline constexpr const char* kSoundIsMute = "SoundIsMute";
inline constexpr const char* kMusicIsMute = "MusicIsMute";
inline constexpr const char* kGidViewed = "GID_VIEWED_TOGGLE";
// The ViewTypeProperty's one key.
inline constexpr const char* kViewType = "viewType";

// BoolHashed: the profile has seen the section's (the lesson's) introduction.
std::string SectionFirstVisit(std::int64_t profileId, std::uint32_t sectionId);
std::string LessonFirstVisit(std::int64_t profileId, std::uint32_t lessonId);
// FloatHashed: the level the profile reached in the game.
std::string GameLevel(std::int64_t profileId, const std::string& gameUuid);

}  // namespace StoreKeys
