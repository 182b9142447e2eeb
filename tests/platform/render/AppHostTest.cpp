#include "platform/render/AppHost.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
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

// A user whose session runs under the C locale still gets the screen's Cyrillic title: X
// converts titles through the character locale, which the window makes a UTF-8 one.
TEST(AppHostTest, AWindowOpenedUnderTheCLocaleConvertsTitlesAsUtf8) {
    const char* was = std::getenv("LC_ALL");
    const std::string saved = was != nullptr ? was : "";
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_CTYPE, "C");
    AppHostOptions options;
    options.headless = false;
    const bool opened = AppHost::InitRendering(options);
    const std::string codeset = nl_langinfo(CODESET);
    if (was != nullptr) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    ASSERT_TRUE(opened);
    ASSERT_NE(AppHost::GetWindow(), nullptr);
    EXPECT_EQ(codeset, "UTF-8");
    AppHost::Shutdown();
    std::setlocale(LC_CTYPE, "C");
    Screen::SetSize(390, 844);
}

}  // namespace
}  // namespace platform
