/*
 * Checks that turning the screen swaps its width and height, moves the safe area with it, and
 * resizes the canvas, the screenshot and a real window to match. The first test runs headless and
 * reads the state through the automation driver's screen command as well as from Screen. The
 * second needs a video device and compares the SDL window with Screen before and after the turn.
 * Screen and AppHost are shared by the whole process, so the fixture puts them back after a test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/automation/AutomationDriver.h"
#include "platform/core/Screen.h"
#include "platform/render/AppHost.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "support/engine/EngineFixture.h"

namespace platform {
namespace {

class OrientationTest : public EngineFixture {
protected:
    // The turn back comes before SetSize because turning swaps width and height; the other way
    // round, a test that ended in landscape would leave 844 by 390 behind.
    void TearDown() override {
        Screen::SetOrientation(ScreenOrientation::Portrait);
        AppHost::Shutdown();
        Screen::ClearSafeArea();
        Screen::SetSize(390, 844);
        EngineFixture::TearDown();
    }

    nlohmann::json ScreenCommand() {
        AutomationDriver driver(engine);
        return driver.Execute({{"cmd", "screen"}});
    }
};

TEST_F(OrientationTest, HeadlessScreenTurnsWithItsSafeAreaAndCanvasAndTurnsBack) {
    AppHostOptions options;
    options.headless = true;
    ASSERT_TRUE(AppHost::InitRendering(options));
    // A notch of 47 on top, 34 at the bottom, 5 on the left and 10 on the right.
    Screen::SetSafeArea({5, 47, 375, 763});

    nlohmann::json portrait = ScreenCommand();
    EXPECT_EQ(portrait["ok"], true);
    EXPECT_EQ(portrait["width"], 390);
    EXPECT_EQ(portrait["height"], 844);
    EXPECT_EQ(portrait["orientation"], "portrait");
    EXPECT_EQ(portrait["safeArea"], nlohmann::json({5, 47, 375, 763}));

    // Turned a quarter counter-clockwise: the notch goes left and the right edge on top.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::Width(), 844);
    EXPECT_EQ(Screen::Height(), 390);
    EXPECT_EQ(Canvas::CanvasSize(), (Vec2{844, 390}));
    nlohmann::json landscape = ScreenCommand();
    EXPECT_EQ(landscape["width"], 844);
    EXPECT_EQ(landscape["height"], 390);
    EXPECT_EQ(landscape["orientation"], "landscape");
    // The insets move round with the device: the old top of 47 is now the left, and the old right,
    // 390 - 5 - 375 = 10, is now the top. The bottom 34 becomes the right, 844 - 47 - 763, and the
    // left 5 becomes the bottom.
    EXPECT_EQ(landscape["safeArea"], nlohmann::json({47, 10, 763, 375}));
    auto path = std::filesystem::temp_directory_path() / "medlearn-render-test" / "turned.png";
    Screenshot::Result shot = AppHost::Screenshot(path.string());
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_EQ(shot.width, 844);
    EXPECT_EQ(shot.height, 390);

    // A safe area set while turned is given in the turned screen's coordinates.
    Screen::SetSafeArea({47, 0, 763, 390});
    Screen::SetOrientation(ScreenOrientation::Portrait);
    nlohmann::json back = ScreenCommand();
    EXPECT_EQ(back["width"], 390);
    EXPECT_EQ(back["height"], 844);
    EXPECT_EQ(back["orientation"], "portrait");
    // Left 47 and right 34 of the turned screen become top and bottom again, and its zero top and
    // bottom become the sides, so the full width of 390 is free.
    EXPECT_EQ(back["safeArea"], nlohmann::json({0, 47, 390, 763}));
}

TEST_F(OrientationTest, WindowTurnsToLandscapeAndComesBackAsTheUserLeftIt) {
    AppHostOptions options;
    if (!AppHost::InitRendering(options) || AppHost::GetWindow() == nullptr) {
        GTEST_SKIP() << "no video device for a window";
    }
    Window& window = *AppHost::GetWindow();
    SDL_Window* handle = window.Handle();
    // Size and position differ from the 390 by 844 default, so the checks at the end can tell a
    // restored window from one that was merely reset.
    SDL_SetWindowSize(handle, 360, 700);
    SDL_SetWindowPosition(handle, 30, 20);
    window.PumpEvents();

    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(handle, &width, &height);
    EXPECT_EQ(width, 844);
    EXPECT_EQ(height, 390);
    // Compared with the window's pixels and not with 844, because a high-density display may have
    // more pixels than window units.
    EXPECT_EQ(Screen::Width(), window.PixelWidth());
    EXPECT_EQ(Screen::Height(), window.PixelHeight());
    EXPECT_EQ(Canvas::CanvasSize(), (Vec2{844, 390}));
    // The resize event arrives only now, after Screen already has the turned size; handling it
    // must not change that size again.
    window.PumpEvents();
    EXPECT_EQ(Screen::Width(), window.PixelWidth()) << "the resize event agrees";

    Screen::SetOrientation(ScreenOrientation::Portrait);
    int x = 0;
    int y = 0;
    SDL_GetWindowSize(handle, &width, &height);
    SDL_GetWindowPosition(handle, &x, &y);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 700);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(Screen::Width(), window.PixelWidth());
    EXPECT_EQ(Screen::Height(), window.PixelHeight());
}

}  // namespace
}  // namespace platform
