/*
 * Checks which object receives pointer input and what happens there: clicks, hover and drag
 * events, scrolling, control colours and the cursor shape. A test builds a small tree on the
 * harness canvas, sends input through Tap and Drag or straight into the Input queue, and then
 * reads click counters, a shared event log or EventSystem's lastClickPath. Input queued by hand
 * takes effect when Step runs a frame, so the assertions come after it. The counters are locals
 * captured by reference, declared before the controls whose listeners write to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

using EventSystemTest = UiHarness;

// Writes every pointer event it receives into a shared log as "<event> <object>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : log(log) {}
    void OnPointerEnter(const PointerEvent&) override { Write("enter"); }
    void OnPointerExit(const PointerEvent&) override { Write("exit"); }
    void OnPointerDown(const PointerEvent&) override { Write("down"); }
    void OnPointerUp(const PointerEvent&) override { Write("up"); }
    void OnBeginDrag(const PointerEvent&) override { Write("begin"); }
    // Summed instead of logged, so the number of drag steps does not change the expected log while
    // the total distance can still be checked.
    void OnDrag(const PointerEvent& e) override { dragged = dragged + e.delta; }
    void OnEndDrag(const PointerEvent&) override { Write("end"); }
    Vec2 dragged;

private:
    void Write(const char* what) { log.push_back(std::string(what) + " " + GetObject().Name()); }
    // One log shared by reference between recorders, so the order of its entries across objects is
    // the order of delivery. It has to exist for as long as events can arrive here.
    std::vector<std::string>& log;
};

// The rectangle is relative to the parent, not to the canvas: a child at {0, 0} inside an entry at
// {20, 100} starts at the entry's own corner. The counter is captured by reference and must
// outlive the taps.
Button& CountingButton(Object& parent, const std::string& name, Rect r, int& clicks) {
    Button& b = UiFactory::TapArea(parent, name);
    b.GetObject().GetComponent<RectTransform>()->SetFixed({0, 0}, {r.x, r.y}, {r.width, r.height});
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
}

TEST_F(EventSystemTest, TheTopmostElementTakesTheTap) {
    int entryClicks = 0;
    int lockClicks = 0;
    Button& entry = CountingButton(*canvas, "Entry", {20, 100, 300, 80}, entryClicks);
    // Laid over the entry, as a child drawn after it.
    Button& lock = CountingButton(entry.GetObject(), "LockPanel", {0, 0, 300, 80}, lockClicks);
    // The middle of both buttons: 20 + 300 / 2 = 170 and 100 + 80 / 2 = 140.
    Vec2 centre{170, 140};

    Tap(centre);
    EXPECT_EQ(lockClicks, 1);
    EXPECT_EQ(entryClicks, 0);
    EXPECT_EQ(EventSystem::Instance().lastClickPath, "Root/Entry/LockPanel");

    lock.interactable = false;  // still on top: it blocks, but does nothing
    Tap(centre);
    EXPECT_EQ(lockClicks, 1);
    EXPECT_EQ(entryClicks, 0);
    // The path names the element that took the tap, even when that element ran no click.
    EXPECT_EQ(EventSystem::Instance().lastClickPath, "Root/Entry/LockPanel");

    // An inactive child is no longer hit, so the same point now falls to its parent.
    lock.GetObject().SetActive(false);
    Tap(centre);
    EXPECT_EQ(entryClicks, 1);
    EXPECT_EQ(EventSystem::Instance().lastClickPath, "Root/Entry");

    // A plain panel over everything takes taps without handling them.
    Object& veil = UiFactory::Panel(*canvas, "Veil", {0, 0, 0, 80});
    Tap(centre);
    EXPECT_EQ(entryClicks, 1);
    EXPECT_EQ(EventSystem::Instance().lastClickPath, "Root/Veil");

    veil.GetComponent<Image>()->raycastTarget = false;  // lets taps through
    Tap(centre);
    EXPECT_EQ(entryClicks, 2);

    // Right of the entry, which ends at x = 320, and above its top at 100. The tap must also
    // replace the path left by the previous one.
    Tap({380, 10});  // nothing there
    EXPECT_EQ(EventSystem::Instance().lastClickPath, "");
}

TEST_F(EventSystemTest, HigherCanvasTakesTheTapWhateverTheCreationOrder) {
    int overlayClicks = 0;
    int screenClicks = 0;
    // Both canvases carry a button over the same rectangle, so the order values 10 and 0 alone
    // decide. Going by creation would give the tap to Screen, which is made later.
    Object& overlay = UiFactory::Canvas("Overlay", 10);
    CountingButton(overlay, "Button", {0, 0, 390, 844}, overlayClicks);
    Object& screen = UiFactory::Canvas("Screen", 0);  // created later, drawn below
    CountingButton(screen, "Button", {0, 0, 390, 844}, screenClicks);
    Tap({100, 100});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(screenClicks, 0);
    // Hiding the overlay shows that the lower button was reachable all along and merely covered.
    overlay.SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(screenClicks, 1);
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedElement) {
    int aClicks = 0;
    int bClicks = 0;
    CountingButton(*canvas, "A", {0, 0, 100, 100}, aClicks);
    CountingButton(*canvas, "B", {200, 0, 100, 100}, bClicks);
    // Pressed on A and released on B, which spans x 200 to 300: neither may count it. Counters
    // can't go down, so a zero sum means both are zero.
    Drag({{50, 50}, {250, 50}});
    EXPECT_EQ(aClicks + bClicks, 0);
    Drag({{50, 50}, {70, 60}});  // moved, but still over A and nothing drags
    EXPECT_EQ(aClicks, 1);
    // Where the release lands decides, not the way there: crossing B in between does not cancel
    // the click on A.
    Drag({{50, 50}, {250, 50}, {50, 50}});  // left and came back
    EXPECT_EQ(aClicks, 2);
}

TEST_F(EventSystemTest, DragOverCellsSendsEnterAndExitInOrder) {
    std::vector<std::string> log;
    Object& grid = Box(*canvas, "Grid", {0, 0, 300, 100});
    UiFactory::AddImage(grid, {255, 255, 255, 255});
    // The three cells fill the grid, 3 × 100 = 300 wide, so Grid is entered as the parent of the
    // cell under the pointer. Moving between cells stays inside it and logs no exit. Presses and
    // drags go to the cell alone, although Grid handles those events too.
    grid.AddComponent<Recorder>(log);
    for (int i = 0; i < 3; ++i) {
        Object& cell = UiFactory::Panel(grid, std::string(1, static_cast<char>('A' + i)),
                                        {200, 200, 200, 255});
        RectOf(cell).SetFixed({0, 0}, {i * 100.0f, 0}, {100, 100});
        cell.AddComponent<Recorder>(log);
    }
    // A spans x 0 to 100, B 100 to 200 and C 200 to 300. The first move leaves A and begins its
    // drag; the step to 160 stays in B and logs nothing; the last one enters C. The release
    // happens over C, yet "up" and "end" go to A, because the pressed cell keeps the drag.
    Drag({{50, 50}, {150, 50}, {160, 60}, {250, 50}});
    // Hover changes come before the drag step of the same move.
    const std::vector<std::string> expected = {
        "enter Grid", "enter A", "down A",  "exit A", "enter B",
        "begin A",    "exit B",  "enter C", "up A",   "end A",
    };
    EXPECT_EQ(log, expected);
    auto* recorder = grid.Child(0)->GetComponent<Recorder>();
    // 250 - 50 = 200, so the first 100 units, covered by the move that began the drag, must be
    // part of the sum.
    EXPECT_NEAR(recorder->dragged.x, 200, 0.01) << "drag steps add up to the whole way";

    // A finger (not the mouse) is gone when it lifts: it exits everything it was over.
    log.clear();
    // The drag ended at this same point without logging an exit, yet the new pointer logs its own
    // enters. On lifting, the exits run from the inner object outwards.
    Input::Instance().QueuePointerDown(1, {250, 50});
    Step();
    Input::Instance().QueuePointerUp(1, {250, 50});
    Step();
    const std::vector<std::string> finger = {"enter Grid", "enter C", "down C",
                                             "up C",       "exit C",  "exit Grid"};
    EXPECT_EQ(log, finger);
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheClickOnItsEntry) {
    Object* content = nullptr;
    ScrollRect& scroll = UiFactory::ScrollView(*canvas, "List", content);
    RectOf(scroll.GetObject()).SetFixed({0, 0}, {0, 0}, {390, 400});
    // Without inertia the content stays where the drag left it, so the offset can be checked
    // exactly.
    scroll.inertia = false;
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        Button& entry = UiFactory::TapArea(*content, "Entry" + std::to_string(i));
        entry.onClick.AddListener([&clicks] { ++clicks; });
        auto& size = entry.GetObject().AddComponent<LayoutElement>();
        // 20 entries of 60 make 1200 units in a 400-high view, which leaves plenty to scroll.
        size.SetPreferredHeight(60);
    }
    // Runs a frame before the starting position is read, so that the entries are laid out.
    Step();
    float before = RectOf(*content).WorldRect().y;
    Drag({{200, 300}, {200, 280}, {200, 200}});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::Instance().lastClickPath, "");
    // The pointer went up from 300 to 200 and the content follows by the full 100, including the
    // short first step of 20.
    EXPECT_NEAR(RectOf(*content).WorldRect().y, before - 100, 0.01);

    // The same point where the drag began, so movement is what made the difference.
    Tap({200, 300});
    EXPECT_EQ(clicks, 1) << "a tap without moving still clicks";
}

TEST_F(EventSystemTest, MaskedPartsTakeNoTaps) {
    int behindClicks = 0;
    int entryClicks = 0;
    CountingButton(*canvas, "Behind", {0, 0, 390, 844}, behindClicks);
    Object& viewport = Box(*canvas, "Viewport", {0, 0, 390, 100});
    viewport.AddComponent<Mask>();
    // Spans y 60 to 140 while the mask ends at 100: a tap at 80 hits it, one at 120 is inside its
    // rectangle but cut off.
    CountingButton(viewport, "Entry", {0, 60, 390, 80}, entryClicks);  // half outside
    Tap({100, 80});
    EXPECT_EQ(entryClicks, 1);
    Tap({100, 120});
    EXPECT_EQ(entryClicks, 1);
    // Exactly one: the masked tap fell through to this button, and the visible one did not.
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(EventSystemTest, WheelScrollsWhatLiesUnderThePointer) {
    Object* content = nullptr;
    ScrollRect& scroll = UiFactory::ScrollView(*canvas, "List", content);
    RectOf(scroll.GetObject()).SetFixed({0, 0}, {0, 0}, {390, 400});
    for (int i = 0; i < 20; ++i) {
        UiFactory::Node(*content, "Entry").AddComponent<LayoutElement>().SetPreferredHeight(60);
    }
    Input::Instance().QueuePointerHover({100, 600});  // outside the scroll view
    Input::Instance().QueueWheel(-1);
    Step();
    // 1 is the top, so the wheel outside the view moved nothing.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 1e-4);
    Input::Instance().QueuePointerHover({100, 100});
    Input::Instance().QueueWheel(-2);  // towards the bottom
    Step();
    // The view starts at y = 0 and content moves up as it scrolls, so the negated y is the
    // distance scrolled.
    float first = -RectOf(*content).WorldRect().y;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, scroll.scrollSensitivity) << "a notch glides with inertia, it does not jump";
    // Enough frames for the glide to end. Two notches add up to twice the sensitivity, within 3%
    // of one notch.
    Step(240);
    EXPECT_NEAR(-RectOf(*content).WorldRect().y, 2 * scroll.scrollSensitivity,
                0.03 * scroll.scrollSensitivity);
    EXPECT_EQ(scroll.Velocity().y, 0) << "the glide has stopped";

    scroll.inertia = false;
    // One notch back up, from about two to about one. The hover point queued earlier still
    // applies.
    Input::Instance().QueueWheel(1);
    Step();
    EXPECT_NEAR(-RectOf(*content).WorldRect().y, scroll.scrollSensitivity,
                0.03 * scroll.scrollSensitivity)
        << "without inertia a notch moves at once";
}

TEST_F(EventSystemTest, ControlsShowHoverAndPressAndTheCursorShowsWhatCanBeClicked) {
    const Color blue{69, 183, 250, 255};
    Button& button = UiFactory::TextButton(*canvas, "Button", "Войти", blue, {255, 255, 255, 255});
    RectOf(button.GetObject()).SetFixed({0, 0}, {20, 100}, {350, 48});
    int clicks = 0;
    Button& card = CountingButton(*canvas, "CardTap", {20, 200, 350, 100}, clicks);
    InputField& field = UiFactory::Input(*canvas, "Field", "Имя");
    RectOf(field.GetObject()).SetFixed({0, 0}, {20, 320}, {350, 48});
    Button& disabled = UiFactory::TextButton(*canvas, "Off", "Нет", blue, {255, 255, 255, 255});
    RectOf(disabled.GetObject()).SetFixed({0, 0}, {20, 400}, {350, 48});
    disabled.interactable = false;
    Graphic& back = *button.targetGraphic;
    // Weighted brightness times 1000, used for comparisons alone. The blue above gives 69 × 299 +
    // 183 × 587 + 250 × 114 = 156552.
    auto luma = [](Color c) { return c.r * 299 + c.g * 587 + c.b * 114; };
    auto hover = [this](Vec2 at) {
        Input::Instance().QueuePointerHover(at);
        Step();
    };

    hover({100, 124});
    Color hovered = back.DrawColor();
    EXPECT_TRUE(button.IsHovered());
    EXPECT_LT(luma(hovered), luma(blue)) << "a light control darkens under the mouse";
    EXPECT_GT(hovered.b, hovered.r) << "and stays in its own colour family";
    EXPECT_EQ(Cursor::Current(), CursorShape::Hand);

    Input::Instance().QueuePointerDown(0, {100, 124});
    Step();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_LT(luma(back.DrawColor()), luma(hovered)) << "pressed is one step further";
    Input::Instance().QueuePointerMove(0, {100, 600});  // dragged off before the release
    Step();
    // The button is still held down here; leaving the control is enough to end its pressed look,
    // while the cursor waits for the release.
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(Cursor::Current(), CursorShape::Hand) << "a held press keeps its cursor";
    Input::Instance().QueuePointerUp(0, {100, 600});
    Step();
    EXPECT_EQ(back.DrawColor(), blue);
    EXPECT_EQ(Cursor::Current(), CursorShape::Arrow);

    hover({100, 250});
    EXPECT_GT(card.targetGraphic->DrawColor().a, 0) << "a transparent tap area shows a veil";
    hover({100, 344});
    EXPECT_EQ(Cursor::Current(), CursorShape::IBeam);
    hover({100, 424});
    EXPECT_EQ(Cursor::Current(), CursorShape::Arrow) << "nothing to click on a disabled button";
    // The pointer has moved on, so the veil over the card is gone again.
    EXPECT_EQ(card.targetGraphic->DrawColor().a, 0);

    hover({100, 124});
    // Carries no new position. The last known point is still over the button, so the hover has to
    // end because of the leave itself.
    Input::Instance().QueuePointerLeave();
    Step();
    EXPECT_FALSE(button.IsHovered()) << "a mouse that left the window hovers nothing";
    EXPECT_EQ(Cursor::Current(), CursorShape::Arrow);
}

}  // namespace
}  // namespace platform::testing
