#include "platform/render/AppHost.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "platform/core/Screen.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

TEST(AppHostTest, HeadlessRenderingNeedsNoWindowAndTakesScreenshots) {
    AppHostOptions options;
    options.headless = true;
    options.width = 360;
    options.height = 640;
    ASSERT_TRUE(AppHost::InitRendering(options));
    EXPECT_TRUE(AppHost::Headless());
    EXPECT_EQ(AppHost::GetWindow(), nullptr);
    EXPECT_EQ(Screen::Width(), 360);
    EXPECT_EQ(Screen::Height(), 640);
    ASSERT_NE(AppHost::Renderer(), nullptr);
    EXPECT_TRUE(AppHost::Renderer()->IsOffscreen());

    auto path = std::filesystem::temp_directory_path() / "medlearn-render-test" / "host.png";
    Screenshot::Result shot = AppHost::Screenshot(path.string());
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_EQ(shot.width, 360);
    EXPECT_EQ(shot.height, 640);

    AppHost::Shutdown();
    EXPECT_FALSE(AppHost::Initialised());
    EXPECT_FALSE(AppHost::Screenshot(path.string()).ok);
    Screen::SetSize(390, 844);
}

TEST(AppHostTest, HeadlessResizeKeepsTheMinimumAndTheTitleNamesTheScreen) {
    AppHostOptions options;
    options.headless = true;
    ASSERT_TRUE(AppHost::InitRendering(options));
    ASSERT_TRUE(AppHost::Resize(1280, 900));
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 900);
    ASSERT_TRUE(AppHost::Resize(100, 100));  // no user can make the window smaller than this
    EXPECT_EQ(Screen::Width(), Window::kMinimumWidth);
    EXPECT_EQ(Screen::Height(), Window::kMinimumHeight);

    EXPECT_EQ(AppHost::WindowTitle(), "medlearn");
    AppHost::SetScreenTitle("Вход");
    EXPECT_EQ(AppHost::WindowTitle(), "Вход — medlearn");
    AppHost::SetScreenTitle("");
    EXPECT_EQ(AppHost::WindowTitle(), "medlearn");

    AppHost::Shutdown();
    EXPECT_FALSE(AppHost::Resize(390, 844)) << "nothing to resize before rendering starts";
    Screen::SetSize(390, 844);
}

// The window's title is handed to X under a UTF-8 character locale (X converts titles
// through it), and the locale is back as it was afterwards: SDL's key handling reads it too,
// and under a UTF-8 one it reads past the end of typed Cyrillic letters.
TEST(AppHostTest, SettingATitleLeavesTheCharacterLocaleAsItWas) {
    std::setlocale(LC_CTYPE, "C");
    AppHostOptions options;
    options.headless = false;
    ASSERT_TRUE(AppHost::InitRendering(options));
    ASSERT_NE(AppHost::GetWindow(), nullptr);
    AppHost::SetScreenTitle("Вход");
    EXPECT_STREQ(nl_langinfo(CODESET), "ANSI_X3.4-1968");
    AppHost::Shutdown();
    Screen::SetSize(390, 844);
}

}  // namespace
}  // namespace platform
