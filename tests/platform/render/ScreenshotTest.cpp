/*
 * Draws a small screen with a card, a button, a round picture and two texts without a window,
 * writes it to a file, and reads the file back to compare pixels with what was drawn. Going
 * through the file covers drawing, reading back and encoding together. A second test checks that a
 * path that cannot be written gives an error result instead of a picture.
 */
#include "platform/render/Screenshot.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/render/Fonts.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

using testing::Near;
using testing::PixelAt;

constexpr Color kBackground{245, 248, 255, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlue{69, 183, 250, 255};
constexpr Color kTeal{2, 97, 125, 255};
constexpr Color kBody{111, 117, 131, 255};

TEST(ScreenshotTest, HeadlessFrameIsWrittenAndReadsBackAsDrawn) {
    // A phone screen at 2 pixels per unit, as on a high-density display.
    auto renderer = SdlRenderer::Offscreen(390, 300);
    ASSERT_NE(renderer, nullptr);
    // At a scale of 1 a unit is a pixel, so the coordinates drawn below are also the ones sampled
    // from the file.
    renderer->BeginFrame(1, kBackground);
    renderer->FillRect({16, 16, 358, 120}, kWhite, 16);
    renderer->StrokeRect({16, 16, 358, 120}, Color{217, 223, 236, 255}, 1.5f, 16);
    renderer->FillRect({32, 150, 326, 48}, kBlue, 12);
    // A radius of 24 on a side of 48 makes a full circle, and the white texture takes on the tint.
    renderer->DrawTexture(Texture::Blank(16, 16), {32, 220, 48, 48}, kTeal, 24);
    TextLayout title =
        Fonts::Instance().Layout("Фармакология: <b>урок 1</b>", true, 20, FontStyle::Normal,
                                 TextAlignment::UpperLeft, true, 1, 326, 40);
    renderer->DrawText(title, {32, 32}, kBody);
    TextLayout button = Fonts::Instance().Layout("Получить код", true, 16, FontStyle::Bold,
                                                 TextAlignment::MiddleCenter, true, 1, 326, 48);
    renderer->DrawText(button, {32, 150}, kWhite);

    auto path = std::filesystem::temp_directory_path() / "medlearn-render-test" / "frame.png";
    // A file left by an earlier run would otherwise be read back below as if this run had written
    // it.
    std::filesystem::remove(path);
    Screenshot::Result result = Screenshot::Write(*renderer, path.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.width, 390);
    EXPECT_EQ(result.height, 300);

    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    ASSERT_NE(loaded, nullptr);
    // IMG_Load returns the format the file suggests, while PixelAt needs four bytes in the order
    // R, G, B, A.
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_EQ(pixels->w, 390);
    ASSERT_EQ(pixels->h, 300);
    SDL_Surface* s = pixels.get();
    EXPECT_TRUE(Near(PixelAt(s, 4, 4), kBackground, 0));
    // About 20 pixels from the arc's centre at 32, 32, so beyond the radius of 16; the wide
    // tolerance still tells it from a missing picture.
    EXPECT_TRUE(Near(PixelAt(s, 17, 17), kBackground, 40));  // outside the card's corner
    EXPECT_TRUE(Near(PixelAt(s, 300, 100), kWhite, 0));
    EXPECT_TRUE(Near(PixelAt(s, 40, 190), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(s, 56, 244), kTeal, 2));
    // About 32 pixels from the circle's centre at 56, 244, whose radius is 24.
    EXPECT_TRUE(Near(PixelAt(s, 33, 221), kBackground, 10));  // the round picture's corner

    // Text leaves dark pixels in the card's title line and white ones on the button.
    int dark = 0;
    // The text has a red value of 111 on white, so a value below 160 needs a pixel about two
    // thirds covered. Counting such pixels keeps the check independent of exact glyph shapes.
    for (int y = 32; y < 60; ++y) {
        for (int x = 32; x < 300; ++x) {
            dark += PixelAt(s, x, y).r < 160;
        }
    }
    EXPECT_GT(dark, 100);
    int light = 0;
    for (int y = 160; y < 190; ++y) {
        for (int x = 120; x < 270; ++x) {
            // The button's own blue value is 250, so 255 together with a high red can only come
            // from the white letters.
            light += PixelAt(s, x, y).b == 255 && PixelAt(s, x, y).r > 200;
        }
    }
    EXPECT_GT(light, 50);
    // The title is two runs, normal and bold, because of its markup; the button's text is the
    // third.
    EXPECT_EQ(renderer->CachedGlyphRunCount(), 3u);
}

TEST(ScreenshotTest, UnwritablePathIsAnError) {
    auto renderer = SdlRenderer::Offscreen(8, 8);
    renderer->BeginFrame(1, kBackground);
    // On Linux /proc belongs to the kernel and takes no new folders, so this fails even for root.
    Screenshot::Result result = Screenshot::Write(*renderer, "/proc/medlearn/frame.png");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(Screenshot::Write(*renderer, "").ok);
}

}  // namespace
}  // namespace platform
