/*
 * Draws rectangles, strokes, clips, alpha levels and textures into an offscreen renderer and
 * checks single pixels of the result. The fixture opens a frame at one pixel per unit, a test adds
 * its draw calls, and Frame presents and reads the pixels back. Many samples sit on the last pixel
 * inside an edge or the first one outside it, so a shift by one pixel shows. The tests at the end
 * make their own renderers, because they are about a renderer's lifetime and size.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

using testing::Near;
using testing::PixelAt;

constexpr Color kBackground{245, 248, 255, 255};
constexpr Color kBlue{69, 183, 250, 255};
constexpr Color kTeal{2, 97, 125, 255};

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SdlRenderer::Offscreen(200, 120);
        ASSERT_NE(renderer, nullptr);
        // Tests can draw at once; those that need another scale or background call BeginFrame
        // again, which starts over with a cleared target.
        renderer->BeginFrame(1, kBackground);
    }

    SurfacePtr Frame() {
        renderer->Present();
        SurfacePtr frame = renderer->ReadPixels();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_NE(frame, nullptr);
        return frame;
    }

    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, OffscreenNeedsNoVideoAndClearsToBackground) {
    EXPECT_TRUE(renderer->IsOffscreen());
    EXPECT_TRUE(renderer->IsSoftware());
    EXPECT_EQ(renderer->PixelWidth(), 200);
    EXPECT_EQ(renderer->PixelHeight(), 120);
    SurfacePtr frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame.get(), 0, 0), kBackground, 0));
    // The last pixel of the target, so the clear must cover all of it.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 199, 119), kBackground, 0));
}

TEST_F(SdlRendererTest, UnitsAreScaledToPixels) {
    renderer->BeginFrame(2, kBackground);
    renderer->FillRect({10, 10, 20, 20}, kBlue);  // pixels 20..60
    SurfacePtr frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame.get(), 21, 21), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 59, 59), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 19, 40), kBackground, 0));
    // The right edge is exclusive: 30 units times 2 is 60, the first pixel after the rectangle.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 60, 40), kBackground, 0));
}

TEST_F(SdlRendererTest, RoundedCornersAreAntiAliased) {
    const Color white{255, 255, 255, 255};
    // White on black makes the red value a direct measure of how much of a pixel is covered, from
    // 0 to 255.
    renderer->BeginFrame(1, Color{0, 0, 0, 255});
    renderer->FillRect({20, 20, 100, 60}, white, 16);
    SurfacePtr frame = Frame();
    SDL_Surface* s = frame.get();
    // The very corner is outside the arc; the middle of the edges and the inside are full.
    EXPECT_EQ(PixelAt(s, 20, 20).r, 0);
    EXPECT_EQ(PixelAt(s, 70, 20).r, 255);
    EXPECT_EQ(PixelAt(s, 20, 50).r, 255);
    // The centre of the corner's arc, 20 + 16 in both directions.
    EXPECT_EQ(PixelAt(s, 36, 36).r, 255);
    // Along the diagonal of each corner the edge passes through pixels partly covered.
    struct Corner {
        int x, y, dx, dy;
    };
    // The far corners are the last pixels inside: 20 + 100 - 1 = 119 and 20 + 60 - 1 = 79.
    for (Corner c : {Corner{20, 20, 1, 1}, Corner{119, 20, -1, 1}, Corner{20, 79, 1, -1},
                     Corner{119, 79, -1, -1}}) {
        int partial = 0;
        // Below any pixel value, so the first pixel passes the comparison.
        int previous = -1;
        bool monotonic = true;
        // The arc crosses the diagonal about 16 * (1 - 0.707) = 4.7 pixels in, so 16 steps run
        // from fully outside to fully inside.
        for (int i = 0; i < 16; ++i) {
            int value = PixelAt(s, c.x + i * c.dx, c.y + i * c.dy).r;
            partial += value > 0 && value < 255;
            monotonic = monotonic && value >= previous;
            previous = value;
        }
        EXPECT_GE(partial, 1) << "corner at " << c.x << "," << c.y;
        // Coverage may only grow on the way in; a dip would be a visible seam between the corner
        // and the body.
        EXPECT_TRUE(monotonic) << "corner at " << c.x << "," << c.y;
        EXPECT_EQ(previous, 255);
    }
}

TEST_F(SdlRendererTest, StrokeLeavesTheInsideUntouched) {
    // The stroke lies inside the rectangle: with a thickness of 2 it takes rows 20 and 21, and row
    // 22 is background again.
    renderer->StrokeRect({20, 20, 100, 60}, kTeal, 2, 12);
    renderer->StrokeRect({140, 20, 40, 40}, kTeal, 3);
    SurfacePtr frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame.get(), 70, 20), kTeal, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 70, 21), kTeal, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 70, 22), kBackground, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 119, 50), kTeal, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 70, 50), kBackground, 0));
    // Without a radius the corner pixel itself belongs to the stroke.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 140, 20), kTeal, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 160, 40), kBackground, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 179, 59), kTeal, 0));
}

TEST_F(SdlRendererTest, NothingIsDrawnOutsideNestedClips) {
    renderer->PushClip({10, 10, 100, 100});
    renderer->PushClip({50, 0, 100, 40});  // intersects to x 50..110, y 10..40
    renderer->FillRect({0, 0, 200, 120}, kBlue);
    renderer->PopClip();
    renderer->FillRect({0, 60, 200, 60}, kTeal);  // still inside the outer clip only
    renderer->PopClip();
    renderer->FillRect({190, 0, 10, 10}, kTeal);  // no clip any more
    SurfacePtr frame = Frame();
    SDL_Surface* s = frame.get();
    EXPECT_TRUE(Near(PixelAt(s, 50, 10), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(s, 109, 39), kBlue, 0));
    // One point just past each side of the intersection: left, right, top and bottom.
    for (auto [x, y] :
         {std::pair{49, 20}, std::pair{110, 20}, std::pair{60, 9}, std::pair{60, 40}}) {
        EXPECT_TRUE(Near(PixelAt(s, x, y), kBackground, 0)) << x << "," << y;
    }
    EXPECT_TRUE(Near(PixelAt(s, 10, 60), kTeal, 0));
    EXPECT_TRUE(Near(PixelAt(s, 9, 60), kBackground, 0));
    // The outer clip ends at 10 + 100 = 110, although the fill goes on to 120.
    EXPECT_TRUE(Near(PixelAt(s, 10, 110), kBackground, 0));
    EXPECT_TRUE(Near(PixelAt(s, 195, 5), kTeal, 0));
}

TEST_F(SdlRendererTest, DisjointClipsDrawNothing) {
    renderer->PushClip({0, 0, 50, 50});
    // Shares no pixel with the first clip. An empty intersection must block drawing, not count as
    // having no clip; the samples lie in the first clip, in the second and between them.
    renderer->PushClip({100, 60, 50, 50});
    renderer->FillRect({0, 0, 200, 120}, kBlue);
    renderer->PopClip();
    renderer->PopClip();
    SurfacePtr frame = Frame();
    for (auto [x, y] : {std::pair{10, 10}, std::pair{120, 80}, std::pair{70, 55}}) {
        EXPECT_TRUE(Near(PixelAt(frame.get(), x, y), kBackground, 0)) << x << "," << y;
    }
}

TEST_F(SdlRendererTest, AlphaStackMultiplies) {
    const Color black{0, 0, 0, 255};
    renderer->BeginFrame(1, Color{255, 255, 255, 255});
    renderer->PushAlpha(0.5f);
    renderer->FillRect({0, 0, 50, 50}, black);
    renderer->PushAlpha(0.5f);
    renderer->FillRect({50, 0, 50, 50}, black);
    renderer->PopAlpha();
    renderer->PopAlpha();
    renderer->FillRect({100, 0, 50, 50}, black);
    SurfacePtr frame = Frame();
    // Black at half alpha over white leaves 255 * 0.5, about 128.
    EXPECT_NEAR(PixelAt(frame.get(), 25, 25).r, 128, 3);
    // The nested levels give 0.5 * 0.5 = 0.25, so three quarters of the white remain, about 191.
    EXPECT_NEAR(PixelAt(frame.get(), 75, 25).r, 191, 3);
    // With both levels popped, black is opaque again.
    EXPECT_EQ(PixelAt(frame.get(), 125, 25).r, 0);
}

TEST_F(SdlRendererTest, TexturesAreTintedRoundedAndFilledRadially) {
    // The tint is multiplied with the texture's colour, so a white texture shows the tint
    // unchanged.
    auto white = Texture::Blank(32, 32);
    renderer->DrawTexture(white, {0, 0, 40, 40}, kTeal);
    renderer->DrawTexture(white, {50, 0, 40, 40}, kBlue, 10);
    // Half a radial fill, clockwise from twelve o'clock: the right half.
    renderer->DrawTexture(white, {100, 0, 40, 40}, kTeal, 0, 0.5f);
    SurfacePtr frame = Frame();
    SDL_Surface* s = frame.get();
    EXPECT_TRUE(Near(PixelAt(s, 20, 20), kTeal));
    EXPECT_TRUE(Near(PixelAt(s, 0, 0), kTeal));
    EXPECT_TRUE(Near(PixelAt(s, 70, 20), kBlue));
    EXPECT_TRUE(Near(PixelAt(s, 50, 0), kBackground, 8));  // cut corner
    EXPECT_TRUE(Near(PixelAt(s, 130, 20), kTeal));
    // Left of the middle at x 120, in the half that the fill has not reached.
    EXPECT_TRUE(Near(PixelAt(s, 110, 20), kBackground, 0));
}

TEST_F(SdlRendererTest, TextureRegionShowsOnlyThatPart) {
    auto halves = Texture::Blank(20, 10);
    // Black on the right half only; the left stays white, so each sample tells which half it came
    // from.
    SDL_Rect right{10, 0, 10, 10};
    SDL_FillRect(halves->Surface(), &right, SDL_MapRGBA(halves->Surface()->format, 0, 0, 0, 255));
    // The region is given in fractions of the texture: from 0.5 with width 0.5 is pixels 10 to 19.
    // Stretched over 40 pixels it must be black near both ends; the whole texture would be white
    // at x 2.
    renderer->DrawTextureRegion(halves, {0.5f, 0, 0.5f, 1}, {0, 0, 40, 40}, {255, 255, 255, 255});
    SurfacePtr frame = Frame();
    EXPECT_EQ(PixelAt(frame.get(), 2, 20).r, 0);
    EXPECT_EQ(PixelAt(frame.get(), 37, 20).r, 0);
}

TEST_F(SdlRendererTest, ChangedPixelsReachTheGpuCopy) {
    auto texture = Texture::Blank(8, 8);
    renderer->DrawTexture(texture, {0, 0, 20, 20}, {255, 255, 255, 255});
    SDL_FillRect(texture->Surface(), nullptr,
                 SDL_MapRGBA(texture->Surface()->format, 0, 0, 0, 255));
    // The fill above writes straight into the surface, so this call is what tells the renderer
    // that its copy is out of date.
    texture->MarkChanged();
    renderer->DrawTexture(texture, {20, 0, 20, 20}, {255, 255, 255, 255});
    SurfacePtr frame = Frame();
    // The first rectangle keeps the white it was drawn with, although the texture changed before
    // the frame was read.
    EXPECT_EQ(PixelAt(frame.get(), 10, 10).r, 255);
    EXPECT_EQ(PixelAt(frame.get(), 30, 10).r, 0);
}

TEST(SdlRendererLifetimeTest, TexturesAndRenderersMayDieInEitherOrder) {
    auto texture = Texture::Blank(8, 8);
    {
        auto renderer = SdlRenderer::Offscreen(32, 32);
        renderer->BeginFrame(1, kBackground);
        renderer->DrawTexture(texture, {0, 0, 8, 8}, kBlue);
        // Drawing made a copy of the pixels that belongs to this renderer, and the texture records
        // the owner.
        EXPECT_EQ(texture->gpuOwner, renderer.get());
    }
    // The renderer went first: the texture no longer claims a GPU copy.
    EXPECT_EQ(texture->gpuOwner, nullptr);
    // Cleared together with the owner, or the texture would point to a copy that went away with
    // its renderer.
    EXPECT_EQ(texture->gpuHandle, nullptr);

    auto renderer = SdlRenderer::Offscreen(32, 32);
    renderer->BeginFrame(1, kBackground);
    // The same texture must work with a new renderer, which makes its own copy.
    renderer->DrawTexture(texture, {0, 0, 8, 8}, kBlue);
    EXPECT_EQ(renderer->CachedTextureCount(), 1u);
    texture.reset();
    // The texture went first: its copy is dropped within a few frames.
    for (int i = 0; i < 40; ++i) {
        // Nothing is drawn or presented here, so the copy must go away through new frames alone.
        // 40 is a generous limit, not an exact delay.
        renderer->BeginFrame(1, kBackground);
    }
    EXPECT_EQ(renderer->CachedTextureCount(), 0u);
}

TEST(SdlRendererResizeTest, ResizingTheOffscreenTargetKeepsDrawing) {
    auto renderer = SdlRenderer::Offscreen(10, 10);
    // The renderer stays the same object; only the target behind it changes size.
    ASSERT_TRUE(renderer->ResizeOffscreen(30, 20));
    EXPECT_EQ(renderer->PixelWidth(), 30);
    EXPECT_EQ(renderer->PixelHeight(), 20);
    renderer->BeginFrame(1, kBlue);
    renderer->Present();
    SurfacePtr frame = renderer->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 30);
    // Outside the old 10 by 10 area, so the clear must have used the new size.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 29, 19), kBlue, 0));
}

}  // namespace
}  // namespace platform
