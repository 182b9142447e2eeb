// The desktop's commands through the driver: keys with modifiers, clicks at a place and a
// count, hover's cursor, the wheel, resizing, the clipboard and the focused control.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/automation/AutomationDriver.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

using nlohmann::json;

class BackCounter : public Component {
public:
    std::string TypeName() const override { return "BackCounter"; }
    // Sampled once per frame, so a press that stayed down for two frames would count twice. The
    // test's expected total of 1 therefore also checks that Escape reads as pressed in a single
    // frame.
    void OnFrame() override { backs += Input::BackKeyDown() ? 1 : 0; }
    int backs = 0;
};

// Builds one canvas with a text field, a button, a plain panel and a scrolling list, stacked so
// that none covers another. The tests then act through the driver's JSON commands and use the raw
// pointers only to read results.
class DesktopCommandsTest : public ::testing::Test {
protected:
    // The clock is simulated, so time moves only when the test or a command steps it. The screen
    // size and the event system are shared by the whole process, so both are reset before the
    // interface is installed.
    DesktopCommandsTest() : engine(std::make_unique<SimulatedClock>()), driver(engine) {
        Screen::SetSize(390, 844);
        EventSystem::Instance().Reset();
        UiSystem::Install(engine);
        Object& canvas = UiFactory::Canvas("Root", 0);
        back = &canvas.AddComponent<BackCounter>();
        field = &UiFactory::Input(canvas, "nameField", "Имя");
        field->GetObject().GetComponent<RectTransform>()->SetFixed({0, 0}, {20, 40}, {350, 48});
        Button& send = UiFactory::TextButton(canvas, "sendButton", "Отправить", {69, 183, 250, 255},
                                             {255, 255, 255, 255});
        send.GetObject().GetComponent<RectTransform>()->SetFixed({0, 0}, {20, 120}, {350, 48});
        send.onClick.AddListener([this] { ++sends; });
        UiFactory::Panel(canvas, "plain", {255, 255, 255, 255})
            .GetComponent<RectTransform>()
            ->SetFixed({0, 0}, {20, 200}, {350, 40});
        Object* content = nullptr;
        list = &UiFactory::ScrollView(canvas, "list", content);
        list->GetObject().GetComponent<RectTransform>()->SetFixed({0, 0}, {0, 300}, {390, 300});
        // Twenty rows of 60 make 1200 units of content in a view 300 high, which leaves 900 to
        // scroll.
        for (int i = 0; i < 20; ++i) {
            UiFactory::Node(*content, "row").AddComponent<LayoutElement>().SetPreferredHeight(60);
        }
        // One frame has to run before the first command, so that layout has placed the controls
        // and a pointer position can land on them.
        engine.StepSimulated(1.0 / 60);
    }
    // The resize test changes the shared screen size, so it is put back here for whatever test
    // runs next.
    ~DesktopCommandsTest() override { Screen::SetSize(390, 844); }

    json Run(const json& command) { return driver.Execute(command); }
    json Key(const std::string& key, json mods = json::array()) {
        return Run({{"cmd", "key"}, {"key", key}, {"mods", mods}});
    }
    // Reads the selection from the driver's answer and not from the field, so the reported form is
    // tested too. If no InputField component is listed, the result is empty and the comparison
    // fails without a crash.
    std::vector<int> Selection() {
        json node = Run({{"cmd", "get"}, {"target", {{"name", "nameField"}}}})["node"];
        for (const json& c : node["components"]) {
            if (c["type"] == "InputField") {
                return c["selection"].get<std::vector<int>>();
            }
        }
        return {};
    }

    // The driver is constructed from the engine, so the engine must stay declared before it.
    Engine engine;
    AutomationDriver driver;
    InputField* field = nullptr;
    ScrollRect* list = nullptr;
    BackCounter* back = nullptr;
    int sends = 0;
};

TEST_F(DesktopCommandsTest, KeysClicksAndTheClipboardEditAsTheKeyboardAndMouseWould) {
    json answer = Run({{"cmd", "focused"}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_TRUE(answer["path"].is_null());

    // The position is a fraction of the target's size: 0.9 of 350 is 315 units from the field's
    // left edge, and 0.5 is half its height.
    answer = Run({{"cmd", "click"}, {"target", {{"name", "nameField"}}}, {"at", {0.9, 0.5}}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["hit"], "Root/nameField");
    EXPECT_EQ(Run({{"cmd", "focused"}})["path"], "Root/nameField");
    for (const char* k : {"i", "v", "a", "n", "space", "p"}) {
        ASSERT_EQ(Key(k)["ok"], true) << k;
    }
    Key("a", {"shift"});
    EXPECT_EQ(field->GetText(), "ivan pA") << "printable keys type through the text input";

    // The caret stands at 7, the end of "ivan pA". Moving left by a word with shift held selects
    // back to 5, the start of "pA".
    Key("left", {"ctrl", "shift"});
    EXPECT_EQ(Selection(), (std::vector<int>{5, 7})) << "selection in characters";
    Key("c", {"ctrl"});
    EXPECT_EQ(Run({{"cmd", "clipboard"}})["text"], "pA");
    answer = Run({{"cmd", "clipboard"}, {"set", "Пётр"}});
    EXPECT_EQ(answer["text"], "Пётр");
    // The paste replaces the selected "pA", so the text keeps its first 5 characters and gains 4,
    // which puts the caret at 9. Counted in UTF-8 bytes it would be 13, as each Cyrillic letter
    // takes two.
    Key("v", {"ctrl"});
    EXPECT_EQ(field->GetText(), "ivan Пётр");
    EXPECT_EQ(Selection(), (std::vector<int>{9, 9})) << "code points, not bytes";

    // A double click at the first word takes it.
    answer = Run(
        {{"cmd", "click"}, {"target", {{"name", "nameField"}}}, {"at", {0.08, 0.5}}, {"count", 2}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(field->SelectedText(), "ivan");

    // Tab moves the focus from the field to the button, and Enter then works the focused button
    // without any pointer.
    Key("tab");
    EXPECT_EQ(Run({{"cmd", "focused"}})["path"], "Root/sendButton");
    Key("enter");
    EXPECT_EQ(sends, 1);
    Key("escape");
    EXPECT_EQ(back->backs, 1) << "Escape is the Back key";
}

TEST_F(DesktopCommandsTest, HoverAnswersTheCursorTheWheelScrollsAndResizeAnswersTheLayout) {
    EXPECT_EQ(Run({{"cmd", "hover"}, {"target", {{"name", "sendButton"}}}})["cursor"], "hand");
    EXPECT_EQ(Run({{"cmd", "hover"}, {"target", {{"name", "nameField"}}}})["cursor"], "ibeam");
    EXPECT_EQ(Run({{"cmd", "hover"}, {"target", {{"name", "plain"}}}})["cursor"], "arrow");

    json answer = Run({{"cmd", "wheel"}, {"target", {{"name", "list"}}}, {"notches", 2}});
    ASSERT_EQ(answer["ok"], true) << answer;
    // Four simulated seconds let the scrolling come to rest before its position is read.
    Run({{"cmd", "advance"}, {"seconds", 4}});
    // The normalized position is 1 at the top and 0 at the bottom, so the distance from 1 times
    // the 900 units of travel gives the units scrolled. Two notches should move two sensitivities,
    // within a twentieth of one.
    float moved = (1 - list->VerticalNormalizedPosition()) * (20 * 60 - 300);
    EXPECT_NEAR(moved, 2 * list->scrollSensitivity, 0.05 * list->scrollSensitivity);

    // The height sets the scale, 900 / 844 or about 1.066, which keeps the layout 844 units high.
    // The width would come to about 1200 units at that scale, but the column is limited to 480.
    answer = Run({{"cmd", "resize"}, {"width", 1280}, {"height", 900}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_NEAR(answer["width"].get<double>(), 480, 0.01) << "the column, not the window";
    EXPECT_NEAR(answer["height"].get<double>(), 844, 0.01);
    EXPECT_NEAR(answer["scale"].get<double>(), 900.0 / 844, 1e-4);
    // Both sides are raised to the minimum, 360 by 560. That height alone would give a scale of
    // 560 / 844, about 0.66, but the scale is held at 1, so the answer's units equal the window's.
    answer = Run({{"cmd", "resize"}, {"width", 200}, {"height", 300}});
    EXPECT_EQ(answer["width"], 360) << "no smaller than the minimum window";
    EXPECT_EQ(answer["height"], 560);
    EXPECT_EQ(answer["scale"], 1) << "and never below the designed size";
}

}  // namespace
}  // namespace platform
