#include "platform/render/AppHost.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Screen.h"
#include "platform/render/SdlRenderer.h"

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

}  // namespace
}  // namespace platform
