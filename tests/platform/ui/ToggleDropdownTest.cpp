/*
 * Drives a checkbox and a dropdown through simulated taps on a fixed 390 by 844 screen and checks
 * value, notification and visible state together. Each test builds its control on a canvas, pins
 * it to known coordinates, records notifications in a vector and steps a frame before the first
 * tap. The tap points are worked out from those pinned rectangles, so moving a control means
 * moving its taps as well. Silent setters are checked apart from notifying ones, because both must
 * update what is drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

using ToggleTest = UiHarness;
using DropdownTest = UiHarness;

TEST_F(ToggleTest, TapFlipsAndNotifiesAndTheMarkFollowsTheValue) {
    Toggle& toggle = UiFactory::Checkbox(*canvas, "policyToggle", "Я принимаю условия");
    RectOf(toggle.GetObject()).SetFixed({0, 0}, {20, 100}, {350, 40});
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
    Object& mark = *toggle.graphic;
    Step();
    EXPECT_FALSE(mark.ActiveSelf());

    // The row spans x 20 to 370 and y 100 to 140, so this point and the later one at x 30 both hit
    // the same control.
    Tap({300, 120});  // on the label: the whole row is the control
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    Tap({30, 120});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark.ActiveSelf());

    // The silent setter must still show the mark, with no frame stepped in between. The recorded
    // list stays at two entries.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark.ActiveSelf());
    toggle.SetIsOn(true);  // unchanged: nothing to report
    EXPECT_EQ(seen.size(), 2u);
    toggle.SetIsOn(false);
    EXPECT_EQ(seen.back(), false);

    toggle.interactable = false;
    // The same point switched the value earlier, so an unchanged value here comes from the
    // interactable flag and not from a missed tap.
    Tap({30, 120});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DropdownTest, PickingAnOptionSetsTheValueAndCloses) {
    Dropdown& dropdown = UiFactory::Choice(*canvas, "countryDropdown", {"RU", "KZ", "MD"});
    RectOf(dropdown.GetObject()).SetFixed({0, 0}, {20, 100}, {350, 48});
    std::vector<int> seen;
    dropdown.onValueChanged.AddListener([&seen](int v) { seen.push_back(v); });
    Step();
    EXPECT_EQ(dropdown.captionText->GetText(), "RU");

    // The control covers y 100 to 148, so y 124 is its middle. The popup is fetched anew after
    // each opening, not kept from the last one.
    auto open = [&] {
        Tap({100, 124});
        EXPECT_TRUE(dropdown.IsExpanded());
        return dropdown.Popup();
    };
    // Rows are found by name with a zero-based index, so item 2 is "MD".
    auto item = [&](Object* popup, int i) {
        Object* row = popup->FindInSubtree("Item " + std::to_string(i));
        return row->GetComponent<RectTransform>()->WorldRect().Center();
    };

    Object* popup = open();
    EXPECT_EQ(popup->Name(), "countryDropdownList");
    Tap(item(popup, 2));
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(dropdown.captionText->GetText(), "MD");

    popup = open();
    Tap(item(popup, 2));  // the same option again: closes, nothing changes
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(seen.size(), 1u);

    open();
    Tap({200, 800});  // outside the list
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);

    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown.captionText->GetText(), "KZ");
    // The value was silently set to 1, so clamping 7 to index 2 is a real change and is reported
    // as 2. Had the silent setter notified, a 1 would stand between the two entries.
    dropdown.SetValue(7);  // clamped to the last option
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));

    open();
    dropdown.GetObject().SetActive(false);  // the list does not outlive its control
    EXPECT_FALSE(dropdown.IsExpanded());
}

TEST_F(DropdownTest, ListOpensAboveEverythingAndAboveTheFieldNearTheBottom) {
    std::vector<std::string> options;
    for (int i = 0; i < 12; ++i) {
        options.push_back("Страна " + std::to_string(i));
    }
    Object& dialog = UiFactory::Canvas("Dialog", 100);
    Dropdown& dropdown = UiFactory::Choice(dialog, "editSpecialization", options);
    // The field ends at y 788 on a screen 844 high, leaving 56 units below it for twelve options.
    RectOf(dropdown.GetObject()).SetFixed({0, 0}, {20, 740}, {350, 48});
    dropdown.SetValueWithoutNotify(11);
    Step();
    Tap({100, 764});
    ASSERT_TRUE(dropdown.IsExpanded());
    Rect list = dropdown.Popup()->FindInSubtree("List")->GetComponent<RectTransform>()->WorldRect();
    // Y grows downwards, so the list's bottom edge must not pass 740, the top of the field.
    EXPECT_LE(list.y + list.height, 740) << "no room below: it opens upwards";
    Rect chosen =
        dropdown.Popup()->FindInSubtree("Item 11")->GetComponent<RectTransform>()->WorldRect();
    EXPECT_GE(chosen.y, list.y);
    // The small tolerance absorbs float rounding where the row's edge meets the list's edge.
    EXPECT_LE(chosen.y + chosen.height, list.y + list.height + 0.01f)
        << "the chosen option is in view";
    std::vector<int> seen;
    dropdown.onValueChanged.AddListener([&seen](int v) { seen.push_back(v); });
    // Moving 44 units up from the centre of row 11 lands on row 10, which must be both visible and
    // tappable in the scrolled list.
    Tap(chosen.Center() - Vec2{0, 44});
    EXPECT_EQ(seen, std::vector<int>{10});
}

}  // namespace
}  // namespace platform::testing
