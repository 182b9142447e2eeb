#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlRenderer.h"

// Writes what the screen shows on a 390 × 844 phone into the temp folder, for a look at
// the layout.
inline void CaptureLayout(const std::string& name) {
    auto target = platform::SdlRenderer::Offscreen(390, 844);
    ASSERT_NE(target, nullptr);
    platform::SceneRenderer scene(*target);
    const auto path = std::filesystem::temp_directory_path() / "medlearn-profile-layout" / name;
    const auto result = platform::Screenshot::Capture(scene, path.string());
    EXPECT_TRUE(result.ok) << result.error;
}
