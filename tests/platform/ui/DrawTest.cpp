/*
 * Checks what UiSystem::Draw sends to a DrawContext. RecordingContext turns calls into short text
 * lines, and the tests compare a whole list, look for one line or read a number back out of a
 * line. Trees are built first, Step runs the frames that lay them out, and a fresh recorder then
 * takes one Draw. Covered are order, clipping, dimmed controls, the widget gallery, and the focus
 * ring and scroll indicator that come and go with input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/DrawContext.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetGallery.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

// Keeps what was drawn as short lines: "fill x,y,w,h r,g,b,a", "stroke …", "clip …", "pop".
class RecordingContext : public DrawContext {
public:
    void FillRect(const Rect& r, Color c, float) override { Add("fill", r, c); }
    void StrokeRect(const Rect& r, Color c, float, float) override { Add("stroke", r, c); }
    void DrawTexture(const std::shared_ptr<Texture>&, const Rect& r, Color c, float, float,
                     float) override {
        Add("texture", r, c);
    }
    void DrawText(const TextLayout&, Vec2 origin, Color c) override {
        Add("text", {origin.x, origin.y, 0, 0}, c);
    }
    void PushClip(const Rect& r) override { Add("clip", r, {}); }
    void PopClip() override { calls.push_back("pop"); }
    void PushAlpha(float) override {}
    void PopAlpha() override {}

    std::vector<std::string> calls;

private:
    void Add(const char* what, const Rect& r, Color c) {
        // The cast cuts toward zero, so 17.9 is written as 17 and the expected lines can use whole
        // numbers.
        auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
        calls.push_back(std::string(what) + " " + n(r.x) + "," + n(r.y) + "," + n(r.width) + "," +
                        n(r.height) + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                        std::to_string(c.b) + "," + std::to_string(c.a));
    }
};

using DrawTest = UiHarness;

TEST_F(DrawTest, DrawsInTreeOrderClipsMasksAndSkipsWhatIsClippedAway) {
    Object& card = Box(*canvas, "Card", {10, 10, 100, 50});
    Outline& border = card.AddComponent<Outline>();  // added first, drawn over the fill
    border.effectColor = {1, 2, 3, 255};
    UiFactory::AddImage(card, {200, 0, 0, 255});
    Object& viewport = Box(*canvas, "Viewport", {0, 100, 390, 100});
    viewport.AddComponent<Mask>();
    // The viewport covers y from 100 to 200. "Visible" spans 150 to 230 and is sent at its full
    // height, leaving the cut to the clip; "Hidden" starts at 400 and sends no call.
    Box(viewport, "Visible", {0, 50, 390, 80}).AddComponent<Image>().color = {0, 200, 0, 255};
    Box(viewport, "Hidden", {0, 300, 390, 80}).AddComponent<Image>().color = {0, 0, 200, 255};
    Object& later = UiFactory::Canvas("Later", -1);  // lower sort order: drawn first
    UiFactory::Panel(later, "Back", {9, 9, 9, 255});
    Step();

    RecordingContext context;
    UiSystem::Draw(context);
    const std::vector<std::string> expected = {
        "fill 0,0,390,844 9,9,9,255",    "fill 10,10,100,50 200,0,0,255",
        "stroke 10,10,100,50 1,2,3,255", "clip 0,100,390,100 255,255,255,255",
        "fill 0,150,390,80 0,200,0,255", "pop",
    };
    EXPECT_EQ(context.calls, expected);
}

TEST_F(DrawTest, ControlsDimTheirGraphicWhileNotInteractable) {
    Button& button = UiFactory::TextButton(*canvas, "Button", "Войти", {69, 183, 250, 255},
                                           {255, 255, 255, 255});
    Graphic& background = *button.targetGraphic;
    EXPECT_EQ(background.DrawColor(), (Color{69, 183, 250, 255}));
    button.interactable = false;
    // The expected values equal the chosen colour scaled by 200/255 and rounded, with alpha 128:
    // 69 gives 54.1, 183 gives 143.5 and so 144, 250 gives 196.1. No frame is needed, as DrawColor
    // follows the flag at once.
    EXPECT_EQ(background.DrawColor(), (Color{54, 144, 196, 128}));
    EXPECT_EQ(background.color, (Color{69, 183, 250, 255})) << "the chosen colour is kept";
    button.interactable = true;
    EXPECT_EQ(background.DrawColor(), (Color{69, 183, 250, 255}));
}

TEST_F(DrawTest, GalleryLaysOutEveryWidgetWithoutOverlaps) {
    // Hides the fixture's own canvas, so that the recorded calls come from the gallery.
    canvas->SetActive(false);
    BuildWidgetGallery();
    Step(2);
    // The gallery was built last, so its root is expected at the end of the scene roots.
    Object* gallery = World::Instance().SceneRoots().back()->FindInSubtree("Gallery");
    ASSERT_NE(gallery, nullptr);
    Object& content = *gallery->GetComponent<ScrollRect>()->content->GetObject().Child(0)->Parent();
    float bottom = 0;
    for (const auto& card : content.Children()) {
        Rect r = RectOf(*card).WorldRect();
        EXPECT_GE(r.y, bottom) << card->Name() << " overlaps the card above it";
        // A card that was not measured could be flat and overlap nothing, so its height is checked
        // as well. Cards may touch.
        EXPECT_GT(r.height, 20) << card->Name();
        bottom = r.y + r.height;
    }
    EXPECT_GT(bottom, 844) << "more than a screen: it scrolls";
    Object* list = content.FindInSubtree("ListCard")->FindInSubtree("Content");
    EXPECT_EQ(list->Children().size(), 30u);

    RecordingContext context;
    UiSystem::Draw(context);
    EXPECT_GT(context.calls.size(), 30u);
    for (const std::string& call : context.calls) {
        auto comma = call.find(',');
        // "pop" has no comma and no position, and a clip line describes an area rather than
        // something drawn, so both are passed over.
        if (comma != std::string::npos && call.rfind("clip", 0) != 0) {
            // The number after the first comma is y; std::stoi stops at the next comma, so "fill
            // 10,20,30,40" gives 20.
            int y = std::stoi(call.substr(comma + 1));
            EXPECT_LT(y, 844) << "drawn though scrolled out of view: " << call;
        }
    }
}

TEST_F(DrawTest, TheFocusRingAndTheScrollIndicatorShowWhenTheyShould) {
    Button& button = UiFactory::TextButton(*canvas, "Button", "Войти", {69, 183, 250, 255},
                                           {255, 255, 255, 255});
    RectOf(button.GetObject()).SetFixed({0, 0}, {20, 600}, {350, 48});
    Object* content = nullptr;
    ScrollRect& scroll = UiFactory::ScrollView(*canvas, "List", content);
    RectOf(scroll.GetObject()).SetFixed({0, 0}, {0, 0}, {390, 400});
    // Twenty entries of 60 ask for 1200 units in a view of 400, so the list has something to
    // scroll.
    for (int i = 0; i < 20; ++i) {
        UiFactory::Node(*content, "Entry").AddComponent<LayoutElement>().SetPreferredHeight(60);
    }
    Step();
    auto drawn = [] {
        RecordingContext context;
        UiSystem::Draw(context);
        return context.calls;
    };
    auto has = [](const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    // The ring stands 3 units outside the control; the indicator along the view's right edge.
    const std::string ring = "stroke 17,597,356,54 69,183,250,255";
    // Matches just the start of the line, x = 385 in a view 390 wide, because the indicator's y
    // and height depend on the scroll position.
    auto indicator = [](const std::vector<std::string>& calls) {
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.rfind("fill 385,", 0) == 0; });
    };
    EXPECT_FALSE(has(drawn(), ring));
    EXPECT_FALSE(indicator(drawn())) << "a still list shows no indicator";

    Tap({100, 624});
    EXPECT_FALSE(has(drawn(), ring)) << "a press with the mouse shows no ring";
    // Tab moves the focus on and Shift+Tab brings it back, so the button that was tapped ends up
    // focused from the keyboard. Both keys are handled in the one Step below.
    Input::Instance().QueueKey({.key = Key::Tab});
    Input::Instance().QueueKey({.key = Key::Tab, .shift = true});
    Step();
    EXPECT_TRUE(has(drawn(), ring)) << "focus from the keyboard does";

    // The pointer is placed over the list, which covers y from 0 to 400, before the wheel turns;
    // after the tap it was still over the button.
    Input::Instance().QueuePointerHover({100, 100});
    Input::Instance().QueueWheel(-1);
    Step();
    EXPECT_TRUE(indicator(drawn()));
    Step(30);
    EXPECT_TRUE(indicator(drawn())) << "it stays a moment after the list stops";
    Step(120);
    EXPECT_FALSE(indicator(drawn())) << "then fades away";
}

}  // namespace
}  // namespace platform::testing
