/*
 * Drives the automation driver through JSON commands, the way an outside client would, and checks
 * both the JSON answer and the effect on a small object tree. The fixture adds a login form to the
 * sample tree, and its listeners write down what the widgets report, so a test can compare the
 * answer with the notifications that ran. Time moves through the commands themselves, which lets
 * frame numbers and clock values be checked closely. The command registry, preference store, log
 * and screenshot provider are reached without going through the fixture, so what a test leaves in
 * them can outlast it.
 */
#include "platform/automation/AutomationDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "SampleTree.h"
#include "platform/automation/Inspector.h"
#include "platform/automation/ScreenshotProvider.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace platform {
namespace {

using nlohmann::json;

// Shows `target` once the game time passes `at`.
class Reveal : public Component {
public:
    std::string TypeName() const override { return "Reveal"; }
    void OnFrame() override {
        // Compares against the global clock, so the moment of showing depends on how many frames a
        // command has run. Once the time has passed, the call repeats on later frames, so nothing
        // can hide the target for good while this component still gets frames. A null target is
        // skipped.
        if (Time::Now() >= at && target != nullptr) {
            target->SetActive(true);
        }
    }
    // In seconds of game time. Tests that need the target hidden must stay below this value, and
    // waits for it need a longer timeout.
    double at = 0.5;
    // Not owned; the object must live as long as this component gets frames.
    Object* target = nullptr;
};

// Counts the quit hook calls instead of keeping a flag, so that a hook run twice is told apart
// from one run once.
class QuitCounter : public Component {
public:
    std::string TypeName() const override { return "QuitCounter"; }
    void OnAppQuit() override { ++quits; }
    int quits = 0;
};

class AutomationDriverTest : public ::testing::Test {
protected:
    // The driver is built on the engine inside `tree`, so `tree` must stay declared before
    // `driver`: members are built in declaration order and destroyed in reverse, which keeps the
    // engine alive for the driver's whole life.
    AutomationDriverTest() : driver(tree.engine) {
        Object& form = Object::Create("Login", tree.canvas);
        Object& input = SampleTree::Labelled("phoneInput", &form, "");
        field = &input.AddComponent<InputField>();
        // Stores the text of each notification, not just a count, so a test can see the
        // intermediate values as well as the final one.
        field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string&) { ++endEdits; });
        Object& toggleObject = SampleTree::Labelled("policyToggle", &form, "");
        toggle = &toggleObject.AddComponent<Toggle>();
        toggle->onValueChanged.AddListener([this](bool) { ++toggles; });
        Object& dropdownObject = SampleTree::Labelled("countryDropdown", &form, "");
        dropdown = &dropdownObject.AddComponent<Dropdown>();
        // Three options make 0 to 2 the valid indexes; the failing commands use 3 and -1, just
        // outside both ends.
        dropdown->SetOptions({"Россия", "Казахстан", "Беларусь"});
        dropdown->onValueChanged.AddListener([this](int v) { selections.push_back(v); });
        later = &Object::Create("Later", &form);
        later->SetActive(false);
        // Sits on the form, which stays active, and not on the hidden object, so showing it does
        // not depend on a hidden object getting frames.
        form.AddComponent<Reveal>().target = later;
        quitCounter = &form.AddComponent<QuitCounter>();
    }

    json Run(const json& command) { return driver.Execute(command); }

    SampleTree tree;
    AutomationDriver driver;
    // These pointers refer to components and objects in `tree`. They let a test read widget state
    // directly, without relying on the `get` command.
    InputField* field = nullptr;
    Toggle* toggle = nullptr;
    Dropdown* dropdown = nullptr;
    Object* later = nullptr;
    QuitCounter* quitCounter = nullptr;
    std::vector<std::string> changes;
    std::vector<int> selections;
    int endEdits = 0;
    int toggles = 0;
};

// Covers the three ways to move time: by frame count, by seconds with the default step, and by
// seconds with a given step. The counts add up across commands because one driver serves the whole
// test.
TEST_F(AutomationDriverTest, FramesAndAdvanceMoveTheSimulatedClock) {
    json answer = Run({{"cmd", "frames"}, {"n", 3}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["frame"], 3);
    EXPECT_NEAR(answer["time"].get<double>(), 3.0 / 60, 1e-9);

    // With no step given, one second takes 60 frames, so the count goes from 3 to 63.
    answer = Run({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(answer["frame"], 63);
    EXPECT_NEAR(answer["time"].get<double>(), 1 + 3.0 / 60, 1e-9);

    // 0.2 + 0.2 + the remaining 0.1.
    answer = Run({{"cmd", "advance"}, {"seconds", 0.5}, {"step", 0.2}});
    // The three steps bring the count from 63 to 66. The last one is cut short, so the clock gains
    // exactly 0.5 and not 0.6.
    EXPECT_EQ(answer["frame"], 66);
    EXPECT_NEAR(answer["time"].get<double>(), 1.5 + 3.0 / 60, 1e-9);
}

// Sends malformed, out of range and inapplicable commands to one driver in a row. An early command
// with a side effect would therefore also show in the checks of the later ones.
TEST_F(AutomationDriverTest, FailedCommandsAnswerAnErrorAndChangeNothing) {
    const json phone = {{"name", "phoneInput"}};
    const std::vector<json> failing = {
        json::object(),
        {{"cmd", 7}},
        {{"cmd", "fly"}},
        {{"cmd", "frames"}, {"n", -1}},
        {{"cmd", "frames"}, {"n", 1.5}},
        {{"cmd", "advance"}},
        {{"cmd", "advance"}, {"seconds", 1}, {"step", 1}},
        {{"cmd", "advance"}, {"seconds", -1}},
        {{"cmd", "get"}, {"target", {{"name", "Nothing"}}}},
        {{"cmd", "get"}},
        {{"cmd", "tap"}, {"target", {{"path", "Canvas/Panel/Button[1]"}}}},
        {{"cmd", "tap"}, {"target", {{"name", "Later"}}}},
        {{"cmd", "type"}, {"target", {{"name", "policyToggle"}}}, {"text", "1"}},
        {{"cmd", "type"}, {"target", phone}},
        {{"cmd", "set_text"}, {"target", phone}, {"text", 5}},
        {{"cmd", "toggle"}, {"target", {{"name", "policyToggle"}}}},
        {{"cmd", "toggle"}, {"target", phone}, {"on", true}},
        {{"cmd", "select"}, {"target", {{"name", "countryDropdown"}}}, {"index", 3}},
        {{"cmd", "select"}, {"target", {{"name", "countryDropdown"}}}, {"index", -1}},
        {{"cmd", "scroll"}, {"target", phone}, {"to", 0.5}},
        {{"cmd", "drag"}, {"through", json::array()}},
        {{"cmd", "drag"}, {"through", {phone, {{"name", "Later"}}}}},
        {{"cmd", "key"}, {"key", "f1"}},
        {{"cmd", "key"}, {"key", "a"}, {"mods", {"meta"}}},
        {{"cmd", "click"}, {"target", phone}, {"at", {0.5, 1.5}}},
        {{"cmd", "click"}, {"target", phone}, {"count", 0}},
        {{"cmd", "hover"}},
        {{"cmd", "wheel"}, {"target", phone}},
        {{"cmd", "resize"}, {"width", 0}, {"height", 800}},
        {{"cmd", "clipboard"}, {"set", 5}},
        {{"cmd", "wait"}, {"for", {{"visible", phone}}}},
        {{"cmd", "wait"}, {"for", {{"idle", true}}}, {"timeout", 0}},
        {{"cmd", "screenshot"}},
        {{"cmd", "log"}, {"since", "0"}},
    };
    for (const json& command : failing) {
        // Adds the command's JSON to a failure message; without it a failed check in the loop
        // would not tell which entry caused it.
        SCOPED_TRACE(command.dump());
        json answer = Run(command);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_TRUE(answer["error"].is_string() && !answer["error"].get<std::string>().empty());
        // Error answers carry the frame and time too. Both must still be zero, which shows that
        // the refused command ran no frame, not even a `wait` or `advance` with bad arguments.
        EXPECT_EQ(answer["frame"], 0);
        EXPECT_EQ(answer["time"], 0.0);
    }
    // The listeners ran for none of the commands, so arguments are checked before a widget is
    // touched. The focus check covers a refused `type` or `click` on the field.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(toggles, 0);
    EXPECT_TRUE(selections.empty());
    EXPECT_FALSE(field->IsFocused());
}

// Walks through the life of a command added from outside: known but unavailable, registered,
// answering, failing, and unavailable again after removal.
TEST_F(AutomationDriverTest, CommandsOfLaterSubsystemsAreRegistered) {
    for (const char* name : {"pick", "opened_urls", "events"}) {
        // Other tests of this program may have registered them; start from none.
        AutomationDriver::UnregisterCommand(name);
        json answer = Run({{"cmd", name}});
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer["error"].get<std::string>().find("not available yet"), std::string::npos)
            << answer;
    }
    // A name the driver already handles itself cannot be taken over; registration reports this by
    // returning false.
    EXPECT_FALSE(AutomationDriver::RegisterCommand(
        "tap", [](const json&, json&) { return std::optional<std::string>(); }));
    // The handler fills the answer and returns an empty optional for success, or an error text for
    // failure. The driver turns that into `ok` and `error`, and adds `frame` and `time`, which the
    // handler never sets.
    ASSERT_TRUE(AutomationDriver::RegisterCommand("events", [](const json& command, json& answer) {
        if (command.contains("fail")) {
            return std::optional<std::string>("asked to fail");
        }
        answer["events"] = json::array({"app_open"});
        return std::optional<std::string>();
    }));
    json answer = Run({{"cmd", "events"}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["events"], json::array({"app_open"}));
    EXPECT_TRUE(answer.contains("frame") && answer.contains("time"));
    answer = Run({{"cmd", "events"}, {"fail", true}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_EQ(answer["error"], "asked to fail");
    // The registry is static, so the handler would otherwise stay registered for tests that run
    // later in the same process.
    AutomationDriver::UnregisterCommand("events");
    EXPECT_EQ(Run({{"cmd", "events"}})["ok"], false);
}

TEST_F(AutomationDriverTest, EditingCommandsNotifyAsAKeyboardWould) {
    const json phone = {{"name", "phoneInput"}};
    ASSERT_EQ(Run({{"cmd", "type"}, {"target", phone}, {"text", "9б1"}})["ok"], true);
    // Typing notifies once per character, not per byte: the Cyrillic letter takes two bytes in
    // UTF-8 but gives a single step.
    EXPECT_EQ(changes, (std::vector<std::string>{"9", "9б", "9б1"}));
    json summary = Run({{"cmd", "get"}, {"target", phone}})["node"]["components"];
    json input;
    // Looks the summary up by type, so the check does not depend on the order in which components
    // were added.
    for (const json& c : summary) {
        if (c["type"] == "InputField") {
            input = c;
        }
    }
    EXPECT_EQ(input["text"], "9б1");
    // The caret counts characters as well; the text is four bytes long but the caret stands at 3.
    EXPECT_EQ(input["caret"], 3);
    EXPECT_EQ(input["focused"], true);

    ASSERT_EQ(Run({{"cmd", "backspace"}, {"target", phone}, {"n", 2}})["ok"], true);
    EXPECT_EQ(field->GetText(), "9");
    // Two deletions give two notifications on top of the three from typing, 3 + 2 = 5.
    EXPECT_EQ(changes.size(), 5u);

    ASSERT_EQ(Run({{"cmd", "set_text"}, {"target", phone}, {"text", "+7 900"}})["ok"], true);
    // Replacing the text notifies once however long the new text is, which sets it apart from
    // `type`: the count goes from 5 to 6.
    EXPECT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes.back(), "+7 900");

    ASSERT_EQ(Run({{"cmd", "end_edit"}, {"target", phone}})["ok"], true);
    // Exactly one call in total, so the typing, deleting and replacing before it did not end the
    // edit.
    EXPECT_EQ(endEdits, 1);
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(AutomationDriverTest, ToggleAndSelectRunTheListeners) {
    const json policy = {{"name", "policyToggle"}};
    ASSERT_EQ(Run({{"cmd", "toggle"}, {"target", policy}, {"on", true}})["ok"], true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggles, 1);
    ASSERT_EQ(
        Run({{"cmd", "select"}, {"target", {{"name", "countryDropdown"}}}, {"index", 2}})["ok"],
        true);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(selections, std::vector<int>{2});

    // A disabled toggle must refuse the command and keep its value, so automation cannot do what a
    // user could not.
    toggle->interactable = false;
    json answer = Run({{"cmd", "toggle"}, {"target", policy}, {"on", false}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("not interactable"), std::string::npos);
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(AutomationDriverTest, WaitRunsFramesUntilTheConditionHoldsOrTimesOut) {
    json answer =
        Run({{"cmd", "wait"}, {"for", {{"active", {{"name", "Later"}}}}}, {"timeout", 5}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_TRUE(later->ActiveInHierarchy());
    // The wait stops at the first frame that reaches 0.5 s. The tolerance of one frame allows for
    // the sum of many 1/60 steps landing just under 0.5, which delays the reveal by a frame.
    EXPECT_NEAR(answer["time"].get<double>(), 0.5, 1.0 / 60 + 1e-9);

    // Already true: no frame runs.
    long long frame = answer["frame"];
    answer = Run({{"cmd", "wait"}, {"for", {{"text", "Имя"}}}});
    EXPECT_EQ(answer["frame"], frame);

    // Measured with a real clock, since simulated time cannot show how long the call itself kept
    // the test waiting.
    auto start = std::chrono::steady_clock::now();
    // The object was shown by the previous wait and nothing hides it again, so this condition can
    // only time out. The error names the object and its actual state.
    answer = Run({{"cmd", "wait"}, {"for", {{"gone", {{"name", "Later"}}}}}, {"timeout", 0.2}});
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("Canvas/Login/Later is active"),
              std::string::npos)
        << answer;
    EXPECT_LT(took, 2.0);
}

// A component type without a registered summary at first, used to show the answer before and after
// registration.
struct Badge : Component {
    std::string TypeName() const override { return "Badge"; }
    int count = 4;
};

TEST_F(AutomationDriverTest, NodesSummariseComponents) {
    Object& icon = Object::Create("icon", tree.canvas);
    // Added first, so it takes index 0 of the components; the image is then at 1 and the badge at
    // 2, the indexes used below.
    icon.AddComponent<RectTransform>().SetFixed({0, 0}, {10, 20}, {30, 40});
    icon.AddComponent<Image>().color = Color{2, 97, 125, 128};
    icon.AddComponent<Badge>();
    json node = Run({{"cmd", "get"}, {"target", {{"name", "icon"}}}})["node"];
    EXPECT_EQ(node["path"], "Canvas/icon");
    EXPECT_EQ(node["active"], true);
    EXPECT_EQ(node["rect"], json::array({10, 20, 30, 40}));
    // Each channel becomes two hex digits: 2 is 02, 97 is 61, 125 is 7D and the alpha 128 is 80.
    EXPECT_EQ(node["components"][1],
              (json{{"type", "Image"}, {"color", "#02617D80"}, {"sprite", nullptr}}));
    EXPECT_EQ(node["components"][2], (json{{"type", "Badge"}}));

    // Registration takes effect for components that already exist: the same badge now gains its
    // count. The callback adds to the object, and `type` is still there.
    Inspector::RegisterSummary<Badge>([](const Badge& b, json& out) { out["count"] = b.count; });
    node = Run({{"cmd", "get"}, {"target", {{"name", "icon"}}}})["node"];
    EXPECT_EQ(node["components"][2], (json{{"type", "Badge"}, {"count", 4}}));

    json label = Run({{"cmd", "get"}, {"target", {{"path", "Canvas/Form/Label"}}}})["node"];
    EXPECT_EQ(label["components"][1]["text"], "Имя");
    EXPECT_EQ(label["components"][1]["color"], "#FFFFFF");

    // Inactive objects can be looked at, and the tree holds every root.
    json hidden = Run({{"cmd", "get"}, {"target", {{"name", "Hidden"}}}});
    EXPECT_EQ(hidden["node"]["active"], false);
    json roots = Run({{"cmd", "tree"}})["tree"]["children"];
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[2]["path"], "Overlay[1]");
}

TEST_F(AutomationDriverTest, StoresLogAndScreenshotsAnswerWhatTheyHold) {
    PreferenceStore::Instance().SetString("automation.test", "значение");
    EXPECT_EQ(Run({{"cmd", "prefs"}})["prefs"]["automation.test"], "значение");
    // The store is a singleton, so the key is removed to keep it out of other tests.
    PreferenceStore::Instance().DeleteKey("automation.test");

    // Fetches the current position in the log first. Reading on from `next` then skips whatever
    // was logged before, leaving exactly the one line written below.
    json first = Run({{"cmd", "log"}, {"since", 0}});
    Log::Info("automation test line");
    json rest = Run({{"cmd", "log"}, {"since", first["next"]}});
    ASSERT_EQ(rest["lines"].size(), 1u);
    EXPECT_EQ(rest["lines"][0], (json{{"level", "info"}, {"text", "automation test line"}}));

    ScreenshotProvider::Bind([](const std::filesystem::path& file) {
        return ScreenshotProvider::Result{file == "/tmp/x.png", 390, 844, "bad path"};
    });
    json shot = Run({{"cmd", "screenshot"}, {"file", "/tmp/x.png"}});
    EXPECT_EQ(shot["ok"], true);
    EXPECT_EQ(shot["width"], 390);
    EXPECT_EQ(shot["height"], 844);
    EXPECT_EQ(Run({{"cmd", "screenshot"}, {"file", "/tmp/y.png"}})["error"], "bad path");
    // The provider is bound statically, so it is cleared before the next test.
    ScreenshotProvider::Bind(nullptr);
}

// The command both runs the hooks and raises the exit request; the counter shows that the two
// together do not run the hooks twice.
TEST_F(AutomationDriverTest, QuitRunsTheQuitHooksOnce) {
    json answer = Run({{"cmd", "quit"}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_TRUE(driver.ExitRequested());
    EXPECT_EQ(quitCounter->quits, 1);
}

}  // namespace
}  // namespace platform
