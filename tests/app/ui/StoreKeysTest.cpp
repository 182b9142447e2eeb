#include "ui/StoreKeys.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ui/BoolHashed.h"
#include "ui/FloatHashed.h"

namespace {

// Every key of the application's store-key table, as the stored properties write them.
// Ids are whole decimal numbers: a 64-bit profile id beyond a double's precision, a
// negative one and the largest section id keep every digit.
TEST(StoreKeysTest, EveryStoredKeyIsItsPrefixAndName) {
    const std::int64_t bigProfile = 9007199254740993;
    const std::uint32_t lastSection = std::numeric_limits<std::uint32_t>::max();
    const struct {
        std::string key;
        const char* expected;
    } cases[] = {
        {BoolHashed(StoreKeys::kSoundIsMute).StoreKey(), "BOOL_HASHED_SoundIsMute"},
        {BoolHashed(StoreKeys::kMusicIsMute).StoreKey(), "BOOL_HASHED_MusicIsMute"},
        {BoolHashed(StoreKeys::kGidViewed).StoreKey(), "BOOL_HASHED_GID_VIEWED_TOGGLE"},
        {BoolHashed(StoreKeys::SectionFirstVisit(-7, lastSection)).StoreKey(),
         "BOOL_HASHED_Profile_-7_Section_4294967295_FirstVisit"},
        {BoolHashed(StoreKeys::LessonFirstVisit(bigProfile, 12)).StoreKey(),
         "BOOL_HASHED_Profile_9007199254740993_Lesson_12_FirstVisit"},
        {FloatHashed(StoreKeys::GameLevel(15, "3F2A-b9")).StoreKey(),
         "FLOAT_HASHED_Profile_15_Game_3F2A-b9_LevelId"},
        {std::string(StoreKeys::kToken), "token"},
        {std::string(StoreKeys::kViewType), "viewType"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key, c.expected);
    }
}

}  // namespace
