// tap and drag through the real event system: what lies on top takes the press, and the
// answer names exactly the object that took it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/AutomationDriver.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

using nlohmann::json;

// Records the pointer entering and leaving its object.
class HoverLog : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    std::string TypeName() const override { return "HoverLog"; }
    void OnPointerEnter(const PointerEvent&) override { log->push_back("enter " + name); }
    void OnPointerExit(const PointerEvent&) override { log->push_back("exit " + name); }
    // Not owned. The fixture sets it right after adding the component, and it must be set before
    // any pointer event arrives, since the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string name;
};

// Lays out overlapping and off-screen targets so that the object asked for and the object hit can
// differ. Clicks are recorded by row number and hovers by row name, because the rows and their tap
// areas share their object names.
class PointerCommandsTest : public ::testing::Test {
protected:
    PointerCommandsTest() : engine(std::make_unique<SimulatedClock>()), driver(engine) {
        Screen::SetSize(390, 844);
        EventSystem::Instance().Reset();
        UiSystem::Install(engine);
        Object& canvas = UiFactory::Canvas("Root", 0);
        // Three pooled entries of one name, each with a tap area of one name.
        for (int i = 0; i < 3; ++i) {
            Object& row = UiFactory::Node(canvas, "row");
            // The rows start at 0, 100 and 200 and are 80 high, so a gap of 20 separates them and
            // no point belongs to two rows.
            row.GetComponent<RectTransform>()->SetFixed({0, 0}, {0, 100.0f * i}, {390, 80});
            Button& tap = UiFactory::TapArea(row, "tapArea");
            // The row number is captured by value: the handler runs long after the loop variable
            // is gone.
            tap.onClick.AddListener([this, i] { clicks.push_back(i); });
            auto& hover = tap.GetObject().AddComponent<HoverLog>();
            hover.log = &hovers;
            hover.name = "row" + std::to_string(i);
        }
        Object& below = UiFactory::Node(canvas, "below");
        // Starts at 900 on a screen 844 high, so no part of it can be tapped.
        below.GetComponent<RectTransform>()->SetFixed({0, 0}, {0, 900}, {390, 80});
        UiFactory::TapArea(below, "tapArea");
        // A sheet over the first entry takes its taps.
        Object& sheet = UiFactory::Panel(canvas, "sheet", Color{0, 0, 0, 128});
        // Covers exactly the rectangle of row 0. It is created after the rows and so lies above
        // them, and its half-transparent colour does not let taps through.
        sheet.GetComponent<RectTransform>()->SetFixed({0, 0}, {0, 0}, {390, 80});
        engine.StepSimulated(1.0 / 60);
    }

    Engine engine;
    AutomationDriver driver;
    std::vector<int> clicks;
    std::vector<std::string> hovers;
};

TEST_F(PointerCommandsTest, TapAnswersTheExactPathOfWhatTookTheClick) {
    json answer = driver.Execute({{"cmd", "tap"}, {"target", {{"path", "Root/row[2]/tapArea"}}}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["hit"], "Root/row[2]/tapArea");
    EXPECT_EQ(clicks, std::vector<int>{2});

    // A segment without an index means the first of that name, here the covered row 0. The command
    // still succeeds, because a tap is judged by what it hit, and hit names the sheet.
    answer = driver.Execute({{"cmd", "tap"}, {"target", {{"path", "Root/row/tapArea"}}}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["hit"], "Root/sheet");
    EXPECT_EQ(clicks, std::vector<int>{2}) << "the covered entry was clicked through the sheet";

    long long frame = answer["frame"];
    answer = driver.Execute({{"cmd", "tap"}, {"target", {{"path", "Root/below/tapArea"}}}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("off the screen"), std::string::npos);
    // The frame number is unchanged because the refused tap ran no frame, so a failed command
    // leaves the simulation where it was.
    EXPECT_EQ(answer["frame"], frame);
}

TEST_F(PointerCommandsTest, DragEntersAndLeavesEachTargetInTurn) {
    json answer = driver.Execute(
        {{"cmd", "drag"},
         {"through", {{{"path", "Root/row[1]/tapArea"}}, {{"path", "Root/row[2]/tapArea"}}}}});
    ASSERT_EQ(answer["ok"], true) << answer;
    // This has to stop the test when it fails, since the next check builds a range from the first
    // three entries. Later entries are allowed and not compared.
    ASSERT_GE(hovers.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(hovers.begin(), hovers.begin() + 3),
              (std::vector<std::string>{"enter row1", "exit row1", "enter row2"}));
    // Released over another object than the one pressed: no click.
    EXPECT_TRUE(clicks.empty());
    // The constructor stepped frame 1, and the drag adds three: press on row 1, move to row 2,
    // release.
    EXPECT_EQ(answer["frame"], 4) << "one frame per step: down, move, up";
}

}  // namespace
}  // namespace platform
