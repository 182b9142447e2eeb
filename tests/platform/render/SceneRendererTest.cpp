/*
 * Builds small object trees under canvases, draws them with SceneRenderer into an offscreen target
 * and checks the pixels, the frame counters or the written picture. The fixture sets the screen to
 * 390 by 844, where one unit is one pixel, so positions in the tree can be read directly as pixels
 * unless a test resizes the screen. Frame draws and reads back in one step; the test for unchanged
 * frames calls RenderFrame instead, since that is the call that may skip.
 */
#include "platform/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/engine/EngineFixture.h"

namespace platform {
namespace {

using testing::Near;
using testing::PixelAt;

// Opaque colours, so a covered pixel must match exactly and the checks can use a tolerance of 0.
constexpr Color kRed{255, 73, 73, 255};
constexpr Color kBlue{69, 183, 250, 255};
constexpr Color kTeal{2, 97, 125, 255};

class SceneRendererTest : public EngineFixture {
protected:
    void SetUp() override {
        Screen::SetSize(390, 844);
        UiSystem::Install(engine);  // the canvas's placement on the output comes from the UI
        target = SdlRenderer::Offscreen(390, 844);
        ASSERT_NE(target, nullptr);
        scene = std::make_unique<SceneRenderer>(*target);
        // Set on the class and not on scene, so it holds for any SceneRenderer; it connects the
        // scene to the UI's drawing code.
        SceneRenderer::SetTreeDrawer(&UiSystem::Draw);
    }
    // Some tests resize the screen, which outlives the fixture.
    void TearDown() override {
        Screen::SetSize(390, 844);
        Screen::SetPixelDensity(1);
    }

    static Object& MakeCanvas(const std::string& name, int sortOrder) {
        Object& object = Object::Create(name);
        object.AddComponent<RectTransform>();
        object.AddComponent<Canvas>().sortOrder = sortOrder;
        return object;
    }

    // Coordinates count right and down from the top left, in units, with rect giving position and
    // size.
    static Object& Box(Object& parent, const std::string& name, Rect rect) {
        Object& object = Object::Create(name, &parent);
        object.AddComponent<RectTransform>().SetFixed({0, 0}, {rect.x, rect.y},
                                                      {rect.width, rect.height});
        return object;
    }

    static Image& Panel(Object& parent, const std::string& name, Rect rect, Color color) {
        Image& image = Box(parent, name, rect).AddComponent<Image>();
        image.color = color;
        return image;
    }

    // Calls Draw directly, because RenderFrame leaves out a frame when nothing has changed.
    SurfacePtr Frame() {
        scene->Draw(true);
        return target->ReadPixels();
    }

    // Declared before scene, which is built on it, so that scene is destroyed first.
    std::unique_ptr<SdlRenderer> target;
    std::unique_ptr<SceneRenderer> scene;
};

TEST_F(SceneRendererTest, CanvasesDrawBySortOrderAndSiblingsInOrder) {
    // Created before Main on purpose: only the higher sort order can put Cover above Under at 50,
    // 50, where the two overlap.
    Object& top = MakeCanvas("Dialogs", 10);
    Object& bottom = MakeCanvas("Main", 0);
    Panel(top, "Cover", {0, 0, 100, 100}, kRed);
    Panel(bottom, "Under", {0, 0, 200, 200}, kBlue);
    Panel(bottom, "Over", {150, 150, 100, 100}, kTeal);  // a later sibling draws on top
    Image& hidden = Panel(bottom, "Hidden", {300, 300, 50, 50}, kRed);
    // The object stays in the tree but is inactive, so the background must show at 320, 320.
    hidden.GetObject().SetActive(false);

    SurfacePtr frame = Frame();
    SDL_Surface* s = frame.get();
    EXPECT_TRUE(Near(PixelAt(s, 50, 50), kRed, 0));
    EXPECT_TRUE(Near(PixelAt(s, 120, 120), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(s, 170, 170), kTeal, 0));
    EXPECT_TRUE(Near(PixelAt(s, 320, 320), SceneRenderer::kBackground, 0));
}

TEST_F(SceneRendererTest, MaskClipsItsSubtreeOnly) {
    Object& canvas = MakeCanvas("Main", 0);
    Object& viewport = Box(canvas, "Viewport", {50, 50, 100, 100});
    viewport.AddComponent<Mask>();
    // Reaches past the viewport, which covers pixels 50 to 149, on all four sides. Without the
    // clip the points 30, 60 and 200, 200 would be blue.
    Panel(viewport, "Content", {-40, -40, 300, 300}, kBlue);
    Panel(canvas, "After", {0, 300, 390, 20}, kTeal);

    SurfacePtr frame = Frame();
    SDL_Surface* s = frame.get();
    EXPECT_TRUE(Near(PixelAt(s, 60, 60), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(s, 149, 149), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(s, 30, 60), SceneRenderer::kBackground, 0));
    EXPECT_TRUE(Near(PixelAt(s, 200, 200), SceneRenderer::kBackground, 0));
    EXPECT_TRUE(Near(PixelAt(s, 5, 310), kTeal, 0));  // the clip ended with the subtree
}

TEST_F(SceneRendererTest, OutlineDrawsOverTheObjectsOwnImage) {
    Object& canvas = MakeCanvas("Main", 0);
    Object& field = Box(canvas, "Field", {20, 20, 200, 50});
    // Added before the Image: if components simply drew in the order they were added, the white
    // fill would cover the outline at 100, 20.
    Outline& outline = field.AddComponent<Outline>();
    outline.effectColor = kTeal;
    outline.thickness = 2;
    field.AddComponent<Image>().color = Color{255, 255, 255, 255};

    SurfacePtr frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame.get(), 100, 20), kTeal, 0));
    // Well inside the 2 unit border, where the outline must leave the image's own colour visible.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 100, 45), Color{255, 255, 255, 255}, 0));
}

TEST_F(SceneRendererTest, UnitsFollowTheScreenScale) {
    // Twice the usual size in both directions, so a unit is 2 pixels and the square at 10 with
    // side 20 covers pixels 20 to 59.
    Screen::SetSize(780, 1688);
    Object& canvas = MakeCanvas("Main", 0);
    Panel(canvas, "Square", {10, 10, 20, 20}, kBlue);

    SurfacePtr frame = Frame();  // the offscreen target follows the screen size
    ASSERT_EQ(frame->w, 780);
    ASSERT_EQ(frame->h, 1688);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 20, 20), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 59, 59), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 61, 40), SceneRenderer::kBackground, 0));
}

TEST_F(SceneRendererTest, AWideWindowShowsTheColumnCentredOnTheBackground) {
    // Wider in proportion than a phone, so the scale comes from the height and room is left at
    // both sides.
    Screen::SetSize(1280, 900);
    Object& canvas = MakeCanvas("Main", 0);
    Panel(canvas, "Fill", {0, 0, 2000, 2000}, kBlue);  // wider than the column: it clips

    SurfacePtr frame = Frame();
    ASSERT_EQ(frame->w, 1280);
    float scale = 900.0f / 844;  // the height fits; the width stops at the column's
    // With a scale of about 1.066 the column of 480 units is about 512 pixels wide, which leaves
    // 384 on each side. The samples keep 2 pixels away from the edges, at 382, 386 and 898, so
    // rounding of the edge does not matter.
    int columnLeft = static_cast<int>((1280 - 480 * scale) / 2);
    EXPECT_TRUE(Near(PixelAt(frame.get(), columnLeft - 2, 450), SceneRenderer::kBackground, 0));
    EXPECT_TRUE(Near(PixelAt(frame.get(), columnLeft + 2, 450), kBlue, 0));
    // The middle of the bottom row: the column reaches down the full height.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 640, 899), kBlue, 0));
    EXPECT_TRUE(
        Near(PixelAt(frame.get(), 1280 - columnLeft + 2, 450), SceneRenderer::kBackground, 0));
}

TEST_F(SceneRendererTest, UnchangedFramesAreNotDrawnAgain) {
    Object& canvas = MakeCanvas("Main", 0);
    Image& image = Panel(canvas, "Card", {20, 20, 100, 100}, kBlue);
    Text& label = Box(canvas, "Label", {20, 140, 300, 30}).AddComponent<Text>();
    label.SetText("Урок 1");

    // The first frame has nothing to compare with and must be drawn; the two after it find the
    // scene unchanged.
    EXPECT_TRUE(scene->RenderFrame());
    EXPECT_FALSE(scene->RenderFrame());
    EXPECT_FALSE(scene->RenderFrame());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on one another in this order: the colour has to change while the card is
    // still active, as a later entry hides it. The last entry changes nothing in the scene and
    // only asks for a new frame.
    const Change changes[] = {
        {"colour", [&] { image.color = kTeal; }},
        {"text", [&] { label.SetText("Урок 2"); }},
        {"hidden", [&] { image.GetObject().SetActive(false); }},
        {"screen size", [&] { Screen::SetSize(400, 844); }},
        {"invalidated", [&] { scene->Invalidate(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_TRUE(scene->RenderFrame());
        // A change must cost one frame only; if it were not marked as seen, the scene would be
        // drawn again without end.
        EXPECT_FALSE(scene->RenderFrame());
    }
    // One first frame and one for each of the five changes make 6 drawn; the two repeats at the
    // start and one after each change make 7 skipped.
    EXPECT_EQ(scene->GetStats().framesDrawn, 6u);
    EXPECT_EQ(scene->GetStats().framesSkipped, 7u);
}

TEST_F(SceneRendererTest, ScreenshotOfTheSceneIsTheScreenSize) {
    Object& canvas = MakeCanvas("Main", 0);
    Panel(canvas, "Card", {16, 16, 358, 200}, Color{255, 255, 255, 255}).cornerRadius = 16;
    auto path = std::filesystem::temp_directory_path() / "medlearn-render-test" / "scene.png";
    // No frame is drawn beforehand: Capture works from the scene renderer and has to produce the
    // picture itself.
    Screenshot::Result result = Screenshot::Capture(*scene, path.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.width, 390);
    EXPECT_EQ(result.height, 844);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace platform
