/*
 * Checks where the keyboard focus goes and which control gets a key: the Tab order, the keys of
 * single controls, Enter falling back to a FocusScope's primary button, and a modal scope that
 * holds the focus inside. Tests move the focus with Tab or with KeyboardFocus::SetFocus and read
 * it back from that singleton. Buttons made by the fixture add their name to one list, which shows
 * both what ran and in what order. Scopes are set up and hidden first, then activated, because
 * showing and hiding them is what moves the focus.
 */
#include "platform/ui/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

class KeyboardFocusTest : public UiHarness {
protected:
    // The rectangle is relative to the parent: a button at y 200 in a dialog at y 300 stands at
    // 500 on the canvas.
    static void Place(Selectable& s, Rect r) {
        RectOf(s.GetObject()).SetFixed({0, 0}, {r.x, r.y}, {r.width, r.height});
    }
    // The name serves as object name, label and log entry. The listener keeps its own copy, since
    // the argument may be gone by the time of a click.
    Button& MakeButton(Object& parent, const std::string& name, Rect r) {
        Button& b =
            UiFactory::TextButton(parent, name, name, {69, 183, 250, 255}, {255, 255, 255, 255});
        Place(b, r);
        b.onClick.AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    static std::string FocusedName() {
        Selectable* f = KeyboardFocus::Instance().Focused();
        return f != nullptr ? f->GetObject().Name() : "(none)";
    }
    // Records the focus after each press. It continues from the current focus, so one call picks
    // up where the last one stopped.
    std::vector<std::string> TabNames(int presses, bool backwards = false) {
        std::vector<std::string> names;
        for (int i = 0; i < presses; ++i) {
            Press(Key::Tab, backwards);
            names.push_back(FocusedName());
        }
        return names;
    }

    std::vector<std::string> pressed;
};

// Backs the Back key's fate: whether a screen saw it in the frame it went down.
class BackWatcher : public Component {
public:
    std::string TypeName() const override { return "BackWatcher"; }
    // Asked once per frame, so the count is the number of frames in which the Back key was still
    // there for a screen to see.
    void OnFrame() override { backs += Input::BackKeyDown() ? 1 : 0; }
    int backs = 0;
};

TEST_F(KeyboardFocusTest, TabGoesThroughTheOperableControlsInReadingOrder) {
    // Built out of order on purpose: the order is where they stand, not the tree.
    MakeButton(*canvas, "submit", {20, 700, 350, 48});
    InputField& phone = UiFactory::Input(*canvas, "phone", "Телефон");
    Place(phone, {20, 100, 350, 48});
    Slider& volume = UiFactory::ProgressSlider(*canvas, "volume");
    Place(volume, {20, 640, 350, 32});
    Toggle& policy = UiFactory::Checkbox(*canvas, "policy", "Согласен");
    Place(policy, {20, 160, 350, 32});
    // Spans y 220 to 268 and the next one 224 to 264. Sorting by the top edge alone would put this
    // one first; as they share a row, x decides and "left" comes before it.
    MakeButton(*canvas, "right", {200, 220, 170, 48});
    MakeButton(*canvas, "left", {20, 224, 170, 40});  // a little lower, still the same row
    Dropdown& country = UiFactory::Choice(*canvas, "country", {"RU", "KZ"});
    Place(country, {20, 40, 350, 48});
    // This and the next three must stay out of the Tab order, each for a different reason: not
    // interactable, inactive, not focusable, and placed at x = 500, past the 390-wide area.
    MakeButton(*canvas, "disabled", {20, 300, 350, 48}).interactable = false;
    MakeButton(*canvas, "hidden", {20, 360, 350, 48}).GetObject().SetActive(false);
    MakeButton(*canvas, "unfocusable", {20, 420, 350, 48}).focusable = false;
    MakeButton(*canvas, "offscreen", {500, 100, 100, 48});
    Step();

    const std::vector<std::string> forwards = {"country", "phone",  "policy", "left",
                                               "right",   "volume", "submit", "country"};
    // Seven controls take part, so the eighth press is back at "country". Going backwards from
    // there starts with "submit".
    EXPECT_EQ(TabNames(8), forwards) << "Tab wraps around at the end";
    const std::vector<std::string> backwards = {"submit", "volume", "right"};
    EXPECT_EQ(TabNames(3, true), backwards);

    // A control that stops being operable loses the focus.
    KeyboardFocus::Instance().SetFocus(&volume, FocusCause::Keyboard);
    volume.interactable = false;
    // The loss of focus is checked after a frame has run.
    Step();
    EXPECT_EQ(FocusedName(), "(none)");
    Press(Key::Tab, true);
    EXPECT_EQ(FocusedName(), "submit") << "Shift+Tab from nowhere starts at the end";
}

TEST_F(KeyboardFocusTest, AScrollViewIsOneBlockAndAControlTabbedToIsScrolledIntoView) {
    Object* content = nullptr;
    ScrollRect& scroll = UiFactory::ScrollView(*canvas, "list", content);
    RectOf(scroll.GetObject()).SetFixed({0, 0}, {0, 100}, {390, 300});
    for (int i = 0; i < 10; ++i) {
        // The empty rectangle is a placeholder: the list's layout places the rows, using the
        // preferred height added below. Ten rows of 100 in a 300-high view leave most of them out
        // of sight.
        Button& row = MakeButton(*content, "row" + std::to_string(i), {});
        row.GetObject().AddComponent<LayoutElement>().SetPreferredHeight(100);
    }
    // Made before "above" although it stands lower, so the order cannot come from creation.
    MakeButton(*canvas, "below", {20, 420, 350, 48});
    MakeButton(*canvas, "above", {20, 20, 350, 48});
    Step(2);

    std::vector<Selectable*> controls = KeyboardFocus::Instance().TabOrder();
    std::vector<std::string> order;
    for (Selectable* s : controls) {
        order.push_back(s->GetObject().Name());
    }
    ASSERT_EQ(order.size(), 12u);
    EXPECT_EQ(order.front(), "above");
    EXPECT_EQ(order[1], "row0");
    // This row lies far lower than "below" at y 420, so sorting all controls by height alone would
    // put it last. The list's rows have to be kept together.
    EXPECT_EQ(order[10], "row9") << "rows below the view still come before what follows it";
    EXPECT_EQ(order.back(), "below");

    // "above" takes index 0, so index 8 is "row7" and one Tab leads to "row8".
    KeyboardFocus::Instance().SetFocus(controls[8], FocusCause::Program);
    Press(Key::Tab);
    ASSERT_EQ(FocusedName(), "row8");
    Rect row = RectOf(KeyboardFocus::Instance().Focused()->GetObject()).WorldRect();
    // The view spans y 100 to 400, and the row must fit inside it completely.
    EXPECT_GE(row.y, 100);
    EXPECT_LE(row.y + row.height, 400) << "the focused row is scrolled into the view";
}

TEST_F(KeyboardFocusTest, FocusedControlsActOnTheirKeys) {
    Toggle& toggle = UiFactory::Checkbox(*canvas, "policy", "Согласен");
    Place(toggle, {20, 100, 350, 32});
    Button& button = MakeButton(*canvas, "go", {20, 200, 350, 48});
    Dropdown& dropdown = UiFactory::Choice(*canvas, "country", {"RU", "KZ", "MD"});
    Place(dropdown, {20, 300, 350, 48});
    std::vector<int> picks;
    dropdown.onValueChanged.AddListener([&picks](int v) { picks.push_back(v); });
    Slider& slider = UiFactory::ProgressSlider(*canvas, "volume");
    Place(slider, {20, 400, 350, 32});
    BackWatcher& watcher = canvas->AddComponent<BackWatcher>();
    Step();
    KeyboardFocus& focus = KeyboardFocus::Instance();

    focus.SetFocus(&toggle, FocusCause::Keyboard);
    Press(Key::Space);
    EXPECT_TRUE(toggle.IsOn());
    Press(Key::Enter);
    EXPECT_TRUE(toggle.IsOn()) << "Enter is not the toggle's key";

    focus.SetFocus(&button, FocusCause::Keyboard);
    Press(Key::Space);
    Press(Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"go", "go"}));

    focus.SetFocus(&dropdown, FocusCause::Keyboard);
    Press(Key::Space);
    ASSERT_TRUE(dropdown.IsExpanded());
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Down);  // stops at the last option
    EXPECT_EQ(dropdown.Highlighted(), 2);
    // Picks the highlighted option, index 2, and closes the list; the value event fires once.
    Press(Key::Enter);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(picks, std::vector<int>{2});

    // Escape closes an open list and goes no further; with the list closed it is Back.
    Press(Key::Enter);
    ASSERT_TRUE(dropdown.IsExpanded());
    // Moves the highlight away from the chosen option, so a close that wrongly picked would add
    // another entry.
    Press(Key::Up);
    Input::Instance().QueueBackKey();
    Step();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(picks, std::vector<int>{2}) << "closing is no pick";
    EXPECT_EQ(watcher.backs, 0) << "the open list took the Back key";
    Input::Instance().QueueBackKey();
    Step();
    // With the list closed, the same key gets through to the watcher, and the dropdown keeps the
    // focus.
    EXPECT_EQ(watcher.backs, 1);
    EXPECT_TRUE(dropdown.IsFocused());

    focus.SetFocus(&slider, FocusCause::Keyboard);
    Press(Key::Right);
    Press(Key::Right);
    // Two presses make 0.1, so a step is 0.05; one step back from the end then gives 0.95.
    EXPECT_NEAR(slider.Value(), 0.1f, 1e-5);
    Press(Key::End);
    EXPECT_NEAR(slider.Value(), 1, 1e-5);
    Press(Key::Left);
    EXPECT_NEAR(slider.Value(), 0.95f, 1e-5);
}

TEST_F(KeyboardFocusTest, EnterRunsTheScopesPrimaryButtonUnlessAFocusedControlTookIt) {
    Object& screen = Box(*canvas, "Screen", {0, 0, 390, 844});
    InputField& code = UiFactory::Input(screen, "code", "Код");
    Place(code, {20, 100, 350, 48});
    std::vector<std::string> ends;
    code.onEndEdit.AddListener([&ends](const std::string& t) { ends.push_back(t); });
    Button& send = MakeButton(screen, "send", {20, 200, 350, 48});
    Button& other = MakeButton(screen, "other", {20, 300, 350, 48});
    FocusScope& scope = screen.AddComponent<FocusScope>();
    // Weak references: the scope points at these controls without owning them.
    scope.focusOnShow = Weak<Selectable>(&code);
    scope.primaryButton = Weak<Button>(&send);
    // The scope was added to a screen already showing, so it is hidden and shown again to make the
    // activation happen with both references set.
    screen.SetActive(false);
    Step();
    screen.SetActive(true);
    // Checked without a frame in between: showing the screen moves the focus at once.
    EXPECT_TRUE(code.IsFocused()) << "the scope's field takes the focus when shown";

    Input::Instance().QueueText("1234");
    // Queued in the same frame as the text, which must be applied first for the edit to end with
    // "1234".
    Input::Instance().QueueKey({.key = Key::Enter});
    Step();
    EXPECT_EQ(ends, std::vector<std::string>{"1234"}) << "Enter ends the field's edit";
    EXPECT_EQ(pressed, std::vector<std::string>{"send"}) << "and runs the primary action";

    KeyboardFocus::Instance().SetFocus(&other, FocusCause::Keyboard);
    Press(Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"send", "other"}))
        << "a focused button takes Enter for itself";

    // With nothing focused, Enter would go to the primary button, so this isolates the effect of
    // disabling it.
    KeyboardFocus::Instance().Clear();
    send.interactable = false;
    Press(Key::Enter);
    EXPECT_EQ(pressed.size(), 2u) << "a disabled primary button stays disabled for Enter too";
}

TEST_F(KeyboardFocusTest, AModalScopeKeepsTheFocusInsideAndGivesItBackWhenItCloses) {
    Button& behind = MakeButton(*canvas, "behind", {20, 100, 350, 48});
    MakeButton(*canvas, "behind2", {20, 200, 350, 48});
    Object& host = UiFactory::Canvas("Dialogs", 10);
    Object& dialog = Box(host, "dialog", {20, 300, 350, 300});
    Button& ok = MakeButton(dialog, "ok", {20, 200, 310, 48});
    // Made after "ok" but placed above it, so Tab reaches "cancel" first.
    MakeButton(dialog, "cancel", {20, 100, 310, 48});
    FocusScope& scope = dialog.AddComponent<FocusScope>();
    scope.keepsFocusInside = true;
    scope.primaryButton = Weak<Button>(&ok);
    // Hidden before "behind" gets the focus, so that opening the dialog is what takes it away.
    dialog.SetActive(false);
    Step();
    KeyboardFocus::Instance().SetFocus(&behind, FocusCause::Keyboard);

    dialog.SetActive(true);
    Step();
    EXPECT_EQ(FocusedName(), "(none)") << "what is behind the dialog loses the focus";
    // The third press wraps round inside the dialog, and neither button behind it turns up.
    EXPECT_EQ(TabNames(3), (std::vector<std::string>{"cancel", "ok", "cancel"}));
    // "cancel" had the focus from the last Tab and keeps it.
    KeyboardFocus::Instance().SetFocus(&behind, FocusCause::Program);
    EXPECT_EQ(FocusedName(), "cancel") << "nothing behind an open dialog takes the focus";
    KeyboardFocus::Instance().Clear();
    Press(Key::Enter);
    EXPECT_EQ(pressed, std::vector<std::string>{"ok"}) << "the dialog's button, not a screen's";

    dialog.SetActive(false);
    // "behind" held the focus when the dialog opened. It is still remembered after the Tabs and
    // the Clear inside the dialog, and comes back without a frame in between.
    EXPECT_EQ(FocusedName(), "behind") << "closing the dialog gives the focus back";

    // A screen shown while the dialog was open (behind it) gets its field once it closes.
    KeyboardFocus::Instance().Clear();
    Object& screen = Box(*canvas, "screen", {0, 0, 390, 400});
    InputField& code = UiFactory::Input(screen, "code", "Код");
    Place(code, {20, 20, 350, 48});
    FocusScope& screenKeys = screen.AddComponent<FocusScope>();
    screenKeys.focusOnShow = Weak<Selectable>(&code);
    screen.SetActive(false);
    Step();
    dialog.SetActive(true);
    // Shown second, so its request for the focus arrives while the dialog already holds it and has
    // to wait.
    screen.SetActive(true);
    // Several frames, so a request that was merely delayed would show up here.
    Step(3);
    EXPECT_EQ(FocusedName(), "(none)");
    dialog.SetActive(false);
    // The focus was cleared before the dialog opened, so there is nothing to give back and the
    // waiting field gets it.
    EXPECT_EQ(FocusedName(), "code");
}

}  // namespace
}  // namespace platform::testing
