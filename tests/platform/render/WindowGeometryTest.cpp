/*
 * Checks that a window geometry survives being saved and loaded, that unusable files load as
 * nothing, and that a remembered rectangle is fitted to the displays now connected. The file test
 * works on a fresh path from TempFile(); the fitting test is a plain table and touches no files.
 */
#include "platform/render/WindowGeometry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// Names the folder after the running test, so it must be called from inside one. The folder is
// cleared but not created, which leaves that to the code under test.
std::filesystem::path TempFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / "medlearn-window-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    return dir / name;
}

TEST(WindowGeometryTest, SavedGeometryComesBackAndDamagedFilesAreIgnored) {
    auto file = TempFile("state/window.json");  // the folder does not exist yet
    WindowGeometry saved{120, 80, 500, 900, true};
    ASSERT_TRUE(saved.Save(file));
    EXPECT_EQ(WindowGeometry::Load(file), saved);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));

    EXPECT_FALSE(WindowGeometry::Load(file.parent_path() / "missing.json"));
    for (const char* damaged : {"", "{\"x\":1,", "[1,2]", "{\"width\":0,\"height\":800}",
                                "{\"width\":400,\"height\":1e9}", "{\"width\":\"wide\"}"}) {
        std::ofstream(file, std::ios::trunc) << damaged;
        EXPECT_FALSE(WindowGeometry::Load(file)) << damaged;
    }
}

TEST(WindowGeometryTest, ARememberedPlaceIsFittedToTheDisplaysThereAreNow) {
    const std::vector<Rect> displays{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    const Vec2 minimum{360, 560};
    struct Case {
        const char* what;
        WindowGeometry remembered;
        std::optional<WindowGeometry> expected;
    };
    // Hanging off the edge: 1700 + 390 passes 1920, so x becomes 1920 - 390 = 1530, and 900 + 844
    // passes 1050, so y becomes 1050 - 844 = 206. The oversized window is cut to 1280 by 1024,
    // which fits only at x = 1920. The displays end at x = 3200, so a window at 5000 touches
    // neither.
    const Case cases[] = {
        {"fits as it was", {100, 50, 390, 844, false}, WindowGeometry{100, 50, 390, 844, false}},
        {"on the second display",
         {2000, 100, 500, 800, true},
         WindowGeometry{2000, 100, 500, 800, true}},
        {"too small grows to the minimum",
         {100, 50, 200, 300, false},
         WindowGeometry{100, 50, 360, 560, false}},
        {"too big for its display shrinks to it",
         {1930, 0, 1500, 1500, false},
         WindowGeometry{1920, 0, 1280, 1024, false}},
        {"hanging off the edge moves in",
         {1700, 900, 390, 844, false},
         WindowGeometry{1530, 206, 390, 844, false}},
        {"on a display that is gone", {5000, 100, 390, 844, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.remembered.FittedTo(displays, minimum), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace platform
