// AutomationDriver, in this order:
//   helpers: argument reading, target resolution, hit paths ...... anonymous namespace
//   the command table and registered commands .................... RegisterCommand, Run, Execute
//   time ......................................................... Step, Frames, Advance, Wait
//   inspection ................................................... Tree, Get
//   input ........................ Tap, Type, SetText, EndEdit, Backspace, Toggle, Select,
//                                  Scroll, Drag, Key
//   output and state ............. Screenshot, LogLines, Prefs, CredentialKeys, Quit
#include "platform/automation/AutomationDriver.h"

#include <unistd.h>

#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/automation/Conditions.h"
#include "platform/automation/IdleProbe.h"
#include "platform/automation/JsonLineChannel.h"
#include "platform/automation/NodeWriter.h"
#include "platform/automation/ObjectPath.h"
#include "platform/automation/ScreenshotProvider.h"
#include "platform/automation/TargetResolver.h"
#include "platform/core/Application.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Cursor.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Weak.h"
#include "platform/render/AppHost.h"
#include "platform/render/Window.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace platform {

namespace {

using Error = std::optional<std::string>;
using nlohmann::json;

// Commands that belong to subsystems which register them; until they do, the driver says so.
constexpr const char* kLaterCommands[] = {"pick", "opened_urls", "events"};

// Bounds that keep a typo ("n": 1e9) from hanging the application.
constexpr long long kMaxFrames = 10'000'000;

// Built on first use, so a subsystem may register a command during static initialisation. The
// table belongs to the process rather than to one driver, and its handlers outlive a driver.
std::map<std::string, AutomationDriver::Handler>& Registered() {
    static std::map<std::string, AutomationDriver::Handler> handlers;
    return handlers;
}

// An empty Error means success, and `out` is written only then. Without a fallback the key is
// required; the fallback itself is not checked against the range. A decimal such as 2.0 is
// refused, since the JSON library stores it as a floating-point value.
Error ReadInteger(const json& command, const char* key, std::optional<long long> fallback,
                  long long minimum, long long maximum, long long& out) {
    if (!command.contains(key)) {
        if (!fallback) {
            return std::string("missing \"") + key + "\"";
        }
        out = *fallback;
        return std::nullopt;
    }
    const json& value = command[key];
    // The type test has to come first: get would throw on a string.
    if (!value.is_number_integer() || value.get<long long>() < minimum ||
        value.get<long long>() > maximum) {
        return std::string("\"") + key + "\" must be an integer from " + std::to_string(minimum) +
               " to " + std::to_string(maximum);
    }
    out = value.get<long long>();
    return std::nullopt;
}

Error ReadNumber(const json& command, const char* key, std::optional<double> fallback,
                 double& out) {
    if (!command.contains(key)) {
        if (!fallback) {
            return std::string("missing \"") + key + "\"";
        }
        out = *fallback;
        return std::nullopt;
    }
    const json& value = command[key];
    // NaN compares false with both bounds of a range, so the callers' own checks would let it
    // through.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        return std::string("\"") + key + "\" must be a number";
    }
    out = value.get<double>();
    return std::nullopt;
}

// An empty string counts as present; a command that needs content must test for that itself, as
// Screenshot does.
Error ReadString(const json& command, const char* key, std::string& out) {
    if (!command.contains(key) || !command[key].is_string()) {
        return std::string("missing string \"") + key + "\"";
    }
    out = command[key].get<std::string>();
    return std::nullopt;
}

// The resolver also finds inactive objects, which can be inspected but not touched, hence the
// flag. The result is a plain pointer: a frame may destroy the object, so do not use it after a
// Step.
Error Resolve(const json& target, bool mustBeActive, Object*& out) {
    auto resolution = TargetResolver::Resolve(target);
    if (resolution.object == nullptr) {
        return resolution.error;
    }
    if (mustBeActive && !resolution.object->ActiveInHierarchy()) {
        return ObjectPath::Of(*resolution.object) + " is inactive";
    }
    out = resolution.object;
    return std::nullopt;
}

// Kept apart from Resolve because Drag resolves a list of targets that have no "target" key of
// their own.
Error ResolveTarget(const json& command, bool mustBeActive, Object*& out) {
    if (!command.contains("target")) {
        return std::string("missing \"target\"");
    }
    return Resolve(command["target"], mustBeActive, out);
}

// typeName serves only the message and nothing ties it to T, so the caller must keep the two in
// step.
template <class T>
Error ComponentOf(Object& object, const char* typeName, T*& out) {
    out = object.GetComponent<T>();
    if (out == nullptr) {
        return ObjectPath::Of(object) + " has no " + typeName;
    }
    return std::nullopt;
}

// The active target's component of type T, which must take user input.
template <class T>
Error Control(const json& command, const char* typeName, T*& out) {
    Object* object = nullptr;
    // Target, component and interactable are checked in this order, so the error names the first
    // obstacle met.
    if (auto error = ResolveTarget(command, true, object)) {
        return error;
    }
    if (auto error = ComponentOf(*object, typeName, out)) {
        return error;
    }
    if (!out->interactable) {
        return ObjectPath::Of(*object) + " is not interactable";
    }
    return std::nullopt;
}

// The point at fractions (0..1) of the object's rectangle, which must be on the screen.
Error PointOf(Object& object, Vec2 fraction, Vec2& out) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return ObjectPath::Of(object) + " has no rectangle to touch";
    }
    Rect r = rect->WorldRect();
    // A rectangle at x 100 that is 200 wide gives x 150 for the fraction 0.25.
    out = {r.x + r.width * fraction.x, r.y + r.height * fraction.y};
    // A finger cannot reach it there; tapping would silently hit nothing.
    Vec2 screen = Canvas::CanvasSize();
    // The right and bottom limits are exclusive: on a canvas 800 wide, x 800 is already outside.
    // So the fraction 1 is refused for an element that ends exactly at that edge.
    if (out.x < 0 || out.y < 0 || out.x >= screen.x || out.y >= screen.y) {
        return ObjectPath::Of(object) + " is off the screen (its centre is at " +
               std::to_string(static_cast<int>(out.x)) + ", " +
               std::to_string(static_cast<int>(out.y)) + "); scroll it into view first";
    }
    return std::nullopt;
}

Error CentreOf(Object& object, Vec2& out) {
    return PointOf(object, {0.5f, 0.5f}, out);
}

// "at": [FX, FY], fractions of the target's rectangle; the centre when absent.
Error ReadFraction(const json& command, Vec2& out) {
    out = {0.5f, 0.5f};
    if (!command.contains("at")) {
        return std::nullopt;
    }
    const json& at = command["at"];
    // The tests run left to right, so the size is read only from an array and the elements only
    // when there are two; the conversions below then cannot throw.
    bool ok = at.is_array() && at.size() == 2 && at[0].is_number() && at[1].is_number();
    if (ok) {
        double fx = at[0].get<double>();
        double fy = at[1].get<double>();
        ok = fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1;
        out = {static_cast<float>(fx), static_cast<float>(fy)};
    }
    if (!ok) {
        return std::string("\"at\" must be [FX, FY], fractions of the target from 0 to 1");
    }
    return std::nullopt;
}

// What the press at `point` will hit, from the graphic under it up to its root: the press is
// applied at the start of the next frame, before anything else changes the tree.
std::vector<Weak<Object>> HitChainAt(Vec2 point) {
    // Weak references, because the frames run between the press and the answer may destroy these
    // objects. The chain stays empty when no graphic lies under the point.
    std::vector<Weak<Object>> chain;
    if (Graphic* graphic = EventSystem::Instance().Raycast(point)) {
        for (Object* o = &graphic->GetObject(); o != nullptr; o = o->Parent()) {
            chain.emplace_back(o);
        }
    }
    return chain;
}

struct KeyName {
    const char* name;
    platform::Key key;
};
// "back" and "escape" are missing because Key handles them before it looks here; letters and
// digits are recognised by KeyPressNamed.
constexpr KeyName kKeyNames[] = {
    {"enter", platform::Key::Enter},   {"tab", platform::Key::Tab},
    {"space", platform::Key::Space},   {"backspace", platform::Key::Backspace},
    {"delete", platform::Key::Delete}, {"left", platform::Key::Left},
    {"right", platform::Key::Right},   {"up", platform::Key::Up},
    {"down", platform::Key::Down},     {"home", platform::Key::Home},
    {"end", platform::Key::End},
};

// A key name of the protocol as a press; none when it names no key.
std::optional<KeyPress> KeyPressNamed(const std::string& name) {
    // Names match exactly, so "Enter" names no key.
    for (const KeyName& k : kKeyNames) {
        if (name == k.name) {
            return KeyPress{.key = k.key};
        }
    }
    if (name.size() == 1) {
        char c = name[0];
        // Letters are folded to lower case: "A" and "a" are the same key, and a capital needs
        // "shift" among the modifiers.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            return KeyPress{.key = platform::Key::Character, .character = c};
        }
    }
    return std::nullopt;
}

// The event system names the clicked object without sibling indexes, which is ambiguous
// among pooled entries; the same object on the press's hit chain gives the exact path.
json HitPath(const std::string& clickPath, const std::vector<Weak<Object>>& hitChain) {
    if (clickPath.empty()) {
        // No click happened, which the client sees as a JSON null.
        return nullptr;
    }
    // The chain runs from the hit graphic upwards, so the deepest object with that path wins. An
    // object destroyed by its own click has no match, and the path without sibling indexes is
    // returned instead.
    for (const Weak<Object>& candidate : hitChain) {
        if (Object* o = candidate.Get(); o != nullptr && EventSystem::PathOf(*o) == clickPath) {
            return ObjectPath::Of(*o);
        }
    }
    return clickPath;
}

// Cuts the text into one string per code point: "né" gives "n" and a two-byte "é". The loop ends
// because Next moves the offset forward each time.
std::vector<std::string> CodePoints(const std::string& text) {
    std::vector<std::string> points;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t start = offset;
        Utf8::Next(text, offset);
        points.push_back(text.substr(start, offset - start));
    }
    return points;
}

}  // namespace

// Adding a row makes a command reachable and also reserves its name, since RegisterCommand and
// Dispatch both search this table.
const AutomationDriver::Entry AutomationDriver::kCommands[] = {
    {"frames", &AutomationDriver::Frames},
    {"advance", &AutomationDriver::Advance},
    {"wait", &AutomationDriver::Wait},
    {"tree", &AutomationDriver::Tree},
    {"get", &AutomationDriver::Get},
    {"tap", &AutomationDriver::Tap},
    {"type", &AutomationDriver::Type},
    {"set_text", &AutomationDriver::SetText},
    {"end_edit", &AutomationDriver::EndEdit},
    {"backspace", &AutomationDriver::Backspace},
    {"toggle", &AutomationDriver::Toggle},
    {"select", &AutomationDriver::Select},
    {"scroll", &AutomationDriver::Scroll},
    {"drag", &AutomationDriver::Drag},
    {"key", &AutomationDriver::Key},
    {"click", &AutomationDriver::Click},
    {"hover", &AutomationDriver::Hover},
    {"wheel", &AutomationDriver::Wheel},
    {"resize", &AutomationDriver::Resize},
    {"clipboard", &AutomationDriver::ClipboardText},
    {"focused", &AutomationDriver::Focused},
    {"screenshot", &AutomationDriver::Screenshot},
    {"log", &AutomationDriver::LogLines},
    {"prefs", &AutomationDriver::Prefs},
    {"credential_keys", &AutomationDriver::CredentialKeys},
    {"screen", &AutomationDriver::ScreenInfo},
    {"quit", &AutomationDriver::Quit},
};

// Registering the same name twice replaces the earlier handler; only the built-in names are
// refused.
bool AutomationDriver::RegisterCommand(const std::string& name, Handler handler) {
    for (const Entry& entry : kCommands) {
        if (name == entry.name) {
            Log::Warning("automation: the built-in command '" + name + "' cannot be replaced");
            return false;
        }
    }
    Registered()[name] = std::move(handler);
    return true;
}

// Built-in commands are not in this table and cannot be removed; an unknown name changes nothing.
void AutomationDriver::UnregisterCommand(const std::string& name) {
    Registered().erase(name);
}

// The first real-time Step is paced from this moment.
AutomationDriver::AutomationDriver(Engine& engine)
    : engine(engine), lastRealFrame(std::chrono::steady_clock::now()) {}

// Reads one command at a time and writes one answer for each, until the input ends, the reader
// goes away or a quit is requested. Returns 1 only when the answers have no output to go to; those
// three endings return 0.
int AutomationDriver::Run(Engine& engine) {
    // Comes before the channel, which writes to the descriptor returned here rather than to the
    // usual standard output number.
    int output = JsonLineChannel::ReserveStandardOutput();
    if (output < 0) {
        Log::Error("automation: standard output cannot be reserved for answers");
        return 1;
    }
    JsonLineChannel channel(STDIN_FILENO, output);
    AutomationDriver driver(engine);
    Log::Info("automation: ready");
    while (true) {
        JsonLineChannel::Incoming incoming = channel.Read();
        if (incoming.status == JsonLineChannel::Status::End) {
            Log::Info("automation: input closed; quitting");
            engine.Quit();
            break;
        }
        // A malformed line is answered too, so the client can keep pairing each line it sent with
        // one answer.
        json answer = incoming.status == JsonLineChannel::Status::Malformed
                          ? driver.Answer(incoming.error, json::object())
                          : driver.Execute(incoming.command);
        if (!channel.Write(answer)) {
            Log::Warning("automation: the reader of the answers has gone; quitting");
            engine.Quit();
            break;
        }
        // Tested after the write, so the client receives the answer to `quit` before the loop
        // ends. Quit has already told the engine, unlike the application's own request below,
        // where the loop must do it.
        if (driver.ExitRequested()) {
            break;
        }
        // Looked at only after an answer, so a quit during a command still lets that command
        // report its result.
        if (Application::QuitRequested()) {
            Log::Info("automation: the application asked to quit");
            engine.Quit();
            break;
        }
    }
    ::close(output);
    return 0;
}

// Turns failures into answers: a wrong shape, an error returned by the handler and a thrown
// std::exception all end up as the error text. Fields the handler wrote before failing stay in the
// answer.
json AutomationDriver::Execute(const json& command) {
    json answer = json::object();
    Error error;
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
        error = "a command is an object with a string \"cmd\"";
    } else {
        // Handlers read their fields defensively; this only guards against a registered
        // handler that does not, so that one bad command cannot end the session.
        try {
            error = Dispatch(command["cmd"].get<std::string>(), command, answer);
        } catch (const std::exception& e) {
            error = std::string("the command failed: ") + e.what();
        }
    }
    return Answer(error, std::move(answer));
}

// Adds the same closing fields to successes and failures. They are written last, so a handler's
// own "ok", "frame" or "time" would be overwritten.
json AutomationDriver::Answer(const Error& error, json answer) const {
    if (error) {
        answer["ok"] = false;
        answer["error"] = *error;
    } else {
        answer["ok"] = true;
    }
    answer["frame"] = engine.frameCount;
    answer["time"] = Time::Now();
    return answer;
}

// Searches the built-in commands, then the registered ones, and the announced names last. That
// order lets "pick" work as soon as a subsystem registers it, while before that it gets a clearer
// answer than an unknown command.
AutomationDriver::Error AutomationDriver::Dispatch(const std::string& name, const json& command,
                                                   json& answer) {
    for (const Entry& entry : kCommands) {
        if (name == entry.name) {
            return (this->*entry.command)(command, answer);
        }
    }
    auto& registered = Registered();
    if (auto it = registered.find(name); it != registered.end()) {
        return it->second(command, answer);
    }
    for (const char* later : kLaterCommands) {
        if (name == later) {
            return "'" + name + "' is not available yet";
        }
    }
    return "unknown command '" + name + "'";
}

// Runs one frame. With a simulated clock the given seconds simply pass at once; otherwise the
// thread sleeps so that frames start about that far apart.
void AutomationDriver::Step(double seconds) {
    if (engine.Simulated() != nullptr) {
        engine.StepSimulated(seconds);
        return;
    }
    // Counted from the start of the previous frame, so that frame's work is part of the interval:
    // after 5 ms of work, a 16 ms step sleeps 11 ms.
    auto due = lastRealFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(seconds));
    std::this_thread::sleep_until(due);
    // Taken after the sleep instead of being set to `due`, so a long pause between commands is not
    // followed by a burst of catch-up frames.
    lastRealFrame = std::chrono::steady_clock::now();
    engine.RunFrame();
}

AutomationDriver::Error AutomationDriver::Frames(const json& command, json&) {
    long long n = 0;
    // Zero is allowed: nothing runs, and the answer just reports the current frame and time.
    if (auto error = ReadInteger(command, "n", 1, 0, kMaxFrames, n)) {
        return error;
    }
    for (long long i = 0; i < n; ++i) {
        Step(kFrameSeconds);
    }
    return std::nullopt;
}

// Splits the time into whole steps plus one shorter frame for what is left, so the sum matches the
// request.
AutomationDriver::Error AutomationDriver::Advance(const json& command, json& answer) {
    double seconds = 0;
    double step = 0;
    if (auto error = ReadNumber(command, "seconds", std::nullopt, seconds)) {
        return error;
    }
    if (auto error = ReadNumber(command, "step", kFrameSeconds, step)) {
        return error;
    }
    if (seconds < 0) {
        return std::string("\"seconds\" must not be negative");
    }
    // A longer frame would be clipped by the engine and the time would not add up.
    if (step <= 0 || step > engine.maximumDeltaTime) {
        return "\"step\" must be above 0 and at most " + std::to_string(engine.maximumDeltaTime);
    }
    constexpr double kSlack = 1e-9;
    // Division can land just below a whole number: 0.3 / 0.1 gives 2.9999999999999996, which would
    // lose a frame without the slack.
    double whole = std::floor(seconds / step + kSlack);
    // Compared as a double, because converting a value too large for the integer type is
    // undefined.
    if (whole > static_cast<double>(kMaxFrames)) {
        return std::string("that would take more than ") + std::to_string(kMaxFrames) + " frames";
    }
    auto count = static_cast<long long>(whole);
    for (long long i = 0; i < count; ++i) {
        Step(step);
    }
    // One second in steps of 0.3 runs three frames and then one of 0.1, so "frames" is 4. A rest
    // within the slack is rounding error and gets no frame.
    double rest = seconds - static_cast<double>(count) * step;
    if (rest > kSlack) {
        Step(rest);
        ++count;
    }
    answer["frames"] = count;
    return std::nullopt;
}

// Runs frames until the condition holds. The timeout is real time, so with a simulated clock far
// more application time may pass than the number says.
AutomationDriver::Error AutomationDriver::Wait(const json& command, json& answer) {
    if (!command.contains("for")) {
        return std::string("missing \"for\"");
    }
    Conditions condition = Conditions::Parse(command["for"]);
    if (!condition.IsValid()) {
        return condition.Error();
    }
    double timeout = 0;
    if (auto error = ReadNumber(command, "timeout", 10.0, timeout)) {
        return error;
    }
    if (timeout <= 0) {
        return std::string("\"timeout\" must be above 0");
    }
    auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(timeout));
    long long frames = 0;
    while (true) {
        // Evaluated before the first Step, so a condition that already holds answers with 0
        // frames.
        Conditions::Evaluation evaluation = condition.Evaluate();
        if (evaluation.holds) {
            answer["frames"] = frames;
            return std::nullopt;
        }
        // Comes after the evaluation, so a condition met by the very last frame still succeeds. A
        // quit ends the wait early, since further frames would serve no purpose.
        if (std::chrono::steady_clock::now() >= deadline || Application::QuitRequested()) {
            // Written on failure as well: Answer keeps these fields beside the error, so the
            // client sees how far things had come.
            answer["state"] = evaluation.state;
            answer["frames"] = frames;
            std::string why = Application::QuitRequested() ? "the application quit" : "timed out";
            return why + " after " + std::to_string(frames) + " frames waiting for " +
                   condition.Describe() + ": " + evaluation.state;
        }
        Step(kFrameSeconds);
        ++frames;
        // Network replies arrive in real time: give them a moment instead of letting the
        // simulated clock race ahead of them.
        if (!IdleProbe::IsIdle()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

AutomationDriver::Error AutomationDriver::Tree(const json&, json& answer) {
    // Runs no frame, so the tree is as the last frame or command left it.
    answer["tree"] = NodeWriter::WorldTree();
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Get(const json& command, json& answer) {
    Object* object = nullptr;
    // Inactive objects are accepted here, so a client can check that something is hidden.
    if (auto error = ResolveTarget(command, false, object)) {
        return error;
    }
    answer["node"] = NodeWriter::Node(*object);
    return std::nullopt;
}

// Presses and releases at the target's centre in two separate frames and reports what was really
// clicked, which may be something that covers the target.
AutomationDriver::Error AutomationDriver::Tap(const json& command, json& answer) {
    Object* object = nullptr;
    Vec2 centre;
    if (auto error = ResolveTarget(command, true, object)) {
        return error;
    }
    if (auto error = CentreOf(*object, centre)) {
        return error;
    }
    EventSystem& events = EventSystem::Instance();
    // Recorded before the press, because the click may change or destroy the objects it hits.
    std::vector<Weak<Object>> hitChain = HitChainAt(centre);
    // Without this, a tap that clicks nothing would report the previous click.
    events.lastClickPath.clear();
    Input::Instance().QueuePointerDown(0, centre);
    Step(kFrameSeconds);
    // A finger lifts: it leaves nothing hovered behind (`click` is the mouse, which stays).
    Input::Instance().QueuePointerUp(0, centre);
    Input::Instance().QueuePointerLeave();
    Step(kFrameSeconds);
    answer["hit"] = HitPath(events.lastClickPath, hitChain);
    return std::nullopt;
}

// Types one code point per frame, so the application reacts to each character in turn.
AutomationDriver::Error AutomationDriver::Type(const json& command, json& answer) {
    InputField* field = nullptr;
    std::string text;
    if (auto error = Control(command, "InputField", field)) {
        return error;
    }
    if (auto error = ReadString(command, "text", text)) {
        return error;
    }
    // Guards the field across the frames below; the plain pointer must not be used once the first
    // Step has run.
    Weak<InputField> input(field);
    if (!field->IsFocused()) {
        field->Focus();
    }
    std::size_t typed = 0;
    for (const std::string& character : CodePoints(text)) {
        // A frame may hide or destroy the field (a form that submits itself); the rest of
        // the text then has nowhere to go, as it would for a user.
        if (!input || !input->GetObject().ActiveInHierarchy()) {
            break;
        }
        input->TypeText(character);
        ++typed;
        Step(kFrameSeconds);
    }
    // Counts the characters handed to the field: 2 for "né", and fewer than were sent when the
    // field goes away midway.
    answer["typed"] = typed;
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::SetText(const json& command, json&) {
    InputField* field = nullptr;
    std::string text;
    if (auto error = Control(command, "InputField", field)) {
        return error;
    }
    if (auto error = ReadString(command, "text", text)) {
        return error;
    }
    // Sets the whole text in one call and runs no frame, unlike Type; effects that need a frame
    // show after a later command.
    field->SetText(text);
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::EndEdit(const json& command, json&) {
    InputField* field = nullptr;
    if (auto error = Control(command, "InputField", field)) {
        return error;
    }
    // Leaving a field is only possible from inside it.
    if (!field->IsFocused()) {
        field->Focus();
    }
    // No frame follows, so a client that waits for a result of leaving the field must run one
    // itself.
    field->Blur();
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Backspace(const json& command, json&) {
    InputField* field = nullptr;
    long long n = 0;
    if (auto error = Control(command, "InputField", field)) {
        return error;
    }
    // With n 0 the field is focused but its text is not touched.
    if (auto error = ReadInteger(command, "n", 1, 0, 1'000'000, n)) {
        return error;
    }
    if (!field->IsFocused()) {
        field->Focus();
    }
    // One key press each, as the keyboard would send them.
    for (long long i = 0; i < n; ++i) {
        field->Backspace(1);
    }
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Toggle(const json& command, json&) {
    // Qualified because inside this class the plain name means the command handler.
    platform::Toggle* toggle = nullptr;
    if (auto error = Control(command, "Toggle", toggle)) {
        return error;
    }
    if (!command.contains("on") || !command["on"].is_boolean()) {
        return std::string("missing boolean \"on\"");
    }
    // Sets a state rather than flipping it, so repeating the command leaves the same result.
    toggle->SetIsOn(command["on"].get<bool>());
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Select(const json& command, json&) {
    Dropdown* dropdown = nullptr;
    long long index = 0;
    if (auto error = Control(command, "Dropdown", dropdown)) {
        return error;
    }
    // Must come before the index is read: with no options the allowed range would be 0 to -1.
    if (dropdown->options.empty()) {
        return ObjectPath::Of(dropdown->GetObject()) + " has no options";
    }
    // Converted to signed before the subtraction. Three options allow the indexes 0 to 2.
    auto last = static_cast<long long>(dropdown->options.size()) - 1;
    if (auto error = ReadInteger(command, "index", std::nullopt, 0, last, index)) {
        return error;
    }
    dropdown->SetValue(static_cast<int>(index));
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Scroll(const json& command, json&) {
    Object* object = nullptr;
    ScrollRect* scroll = nullptr;
    double to = 0;
    if (auto error = ResolveTarget(command, true, object)) {
        return error;
    }
    // Does not go through Control, so no interactable check is made for a scroll area.
    if (auto error = ComponentOf(*object, "ScrollRect", scroll)) {
        return error;
    }
    if (!scroll->vertical) {
        return ObjectPath::Of(*object) + " does not scroll vertically";
    }
    if (auto error = ReadNumber(command, "to", std::nullopt, to)) {
        return error;
    }
    if (to < 0 || to > 1) {
        return std::string("\"to\" must be from 0 (bottom) to 1 (top)");
    }
    // A drag ends any fling before it moves the content.
    scroll->StopMovement();
    // Sets the position directly, without pointer input and without running a frame.
    scroll->SetVerticalNormalizedPosition(static_cast<float>(to));
    return std::nullopt;
}

// Presses at the first target, moves to each following one in its own frame and releases at the
// last. Three targets take four frames: the press, two moves and the release.
AutomationDriver::Error AutomationDriver::Drag(const json& command, json&) {
    if (!command.contains("through") || !command["through"].is_array() ||
        command["through"].empty()) {
        return std::string("\"through\" must be a non-empty list of targets");
    }
    // All the points are worked out before the press, so a bad target in the list cannot leave the
    // pointer held down. Targets that move during the drag are not followed.
    std::vector<Vec2> points;
    for (const json& target : command["through"]) {
        Object* object = nullptr;
        Vec2 centre;
        if (auto error = Resolve(target, true, object)) {
            return error;
        }
        if (auto error = CentreOf(*object, centre)) {
            return error;
        }
        points.push_back(centre);
    }
    Input& input = Input::Instance();
    input.QueuePointerDown(0, points.front());
    Step(kFrameSeconds);
    // With a single target this loop does nothing, and the drag is a press and release in one
    // place.
    for (std::size_t i = 1; i < points.size(); ++i) {
        input.QueuePointerMove(0, points[i]);
        Step(kFrameSeconds);
    }
    input.QueuePointerUp(0, points.back());
    Step(kFrameSeconds);
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Key(const json& command, json&) {
    std::string key;
    if (auto error = ReadString(command, "key", key)) {
        return error;
    }
    // Holds just the modifiers until the key itself is known; they are copied over below.
    KeyPress press;
    if (command.contains("mods")) {
        const json& mods = command["mods"];
        if (!mods.is_array()) {
            return std::string("\"mods\" must be a list of \"ctrl\", \"shift\", \"alt\"");
        }
        for (const json& mod : mods) {
            // An entry that is not a string becomes empty and so falls into the unknown branch,
            // where dump shows it as it was sent.
            std::string name = mod.is_string() ? mod.get<std::string>() : "";
            if (name == "ctrl") {
                press.ctrl = true;
            } else if (name == "shift") {
                press.shift = true;
            } else if (name == "alt") {
                press.alt = true;
            } else {
                return "unknown modifier " + mod.dump() + " (known: ctrl, shift, alt)";
            }
        }
    }
    Input& input = Input::Instance();
    // On the desktop Escape is the Back key.
    if (key == "back" || key == "escape") {
        // Back is queued on its own path, so modifiers are checked for spelling but have no effect
        // here.
        input.QueueBackKey();
        Step(kFrameSeconds);
        return std::nullopt;
    }
    auto named = KeyPressNamed(key);
    if (!named) {
        return "unknown key '" + key +
               "' (known: back, escape, enter, tab, space, backspace, delete, left, right, up, "
               "down, home, end, a letter or a digit)";
    }
    named->ctrl = press.ctrl;
    named->shift = press.shift;
    named->alt = press.alt;
    // The key and its text below are queued before the same Step, so one frame receives both.
    input.QueueKey(*named);
    // A printable key types its character too, as the keyboard's text input does.
    if (!named->ctrl && !named->alt) {
        if (named->key == platform::Key::Space) {
            input.QueueText(" ");
        } else if (named->key == platform::Key::Character) {
            char c = named->character;
            // Shift changes letters only: with "shift", "a" types "A" but "1" still types "1",
            // since no keyboard layout is applied.
            if (named->shift && c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
            input.QueueText(std::string(1, c));
        }
    }
    Step(kFrameSeconds);
    return std::nullopt;
}

// Like Tap, but with a choice of point and count, and the pointer stays over the target
// afterwards. Each click takes two frames, so a count of 2 runs four.
AutomationDriver::Error AutomationDriver::Click(const json& command, json& answer) {
    Object* object = nullptr;
    Vec2 fraction;
    Vec2 point;
    long long count = 0;
    if (auto error = ResolveTarget(command, true, object)) {
        return error;
    }
    if (auto error = ReadFraction(command, fraction)) {
        return error;
    }
    if (auto error = ReadInteger(command, "count", 1, 1, 3, count)) {
        return error;
    }
    // The point is computed once; if the first click moves the target, the later ones still land
    // at the old place.
    if (auto error = PointOf(*object, fraction, point)) {
        return error;
    }
    EventSystem& events = EventSystem::Instance();
    std::vector<Weak<Object>> hitChain = HitChainAt(point);
    Input& input = Input::Instance();
    // The presses of a double click follow each other within the double-click time.
    for (long long i = 0; i < count; ++i) {
        // Cleared for each round, so the answer describes the last click, and is null when that
        // press clicked nothing.
        events.lastClickPath.clear();
        input.QueuePointerDown(0, point);
        Step(kFrameSeconds);
        input.QueuePointerUp(0, point);
        Step(kFrameSeconds);
    }
    answer["hit"] = HitPath(events.lastClickPath, hitChain);
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Hover(const json& command, json& answer) {
    Object* object = nullptr;
    Vec2 fraction;
    Vec2 point;
    if (auto error = ResolveTarget(command, true, object)) {
        return error;
    }
    if (auto error = ReadFraction(command, fraction)) {
        return error;
    }
    if (auto error = PointOf(*object, fraction, point)) {
        return error;
    }
    Input::Instance().QueuePointerHover(point);
    // The cursor is read after this frame, in which the queued hover is applied; read earlier, it
    // would show the shape from before the move.
    Step(kFrameSeconds);
    answer["cursor"] = Cursor::Name(Cursor::Current());
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Wheel(const json& command, json&) {
    Object* object = nullptr;
    Vec2 point;
    double notches = 0;
    if (auto error = ResolveTarget(command, true, object)) {
        return error;
    }
    if (auto error = ReadNumber(command, "notches", std::nullopt, notches)) {
        return error;
    }
    // Tested on the absolute value, so one comparison covers both directions.
    if (std::fabs(notches) > 1000) {
        return std::string("\"notches\" must be from -1000 to 1000");
    }
    if (auto error = CentreOf(*object, point)) {
        return error;
    }
    // The wheel scrolls what lies under the mouse; a positive notch count scrolls down.
    Input::Instance().QueuePointerHover(point);
    // The sign is turned round for the input queue: 3 notches down are queued as -3.
    Input::Instance().QueueWheel(static_cast<float>(-notches));
    Step(kFrameSeconds);
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Resize(const json& command, json& answer) {
    long long width = 0;
    long long height = 0;
    if (auto error = ReadInteger(command, "width", std::nullopt, 1, 16384, width)) {
        return error;
    }
    if (auto error = ReadInteger(command, "height", std::nullopt, 1, 16384, height)) {
        return error;
    }
    // The sizes are whole numbers from 1 to 16384 here, so the conversion to int loses nothing.
    if (!AppHost::Resize(static_cast<int>(width), static_cast<int>(height))) {
        // No window or offscreen target (a driver in a test): the screen alone changes.
        Screen::SetSize(std::max(static_cast<int>(width), Window::kMinimumWidth),
                        std::max(static_cast<int>(height), Window::kMinimumHeight));
    }
    Step(kFrameSeconds);  // the layout follows the new size
    // Read after the frame and from the canvas, so the answer shows the size in effect, which can
    // differ from the request through the minimum size or the scale.
    Vec2 size = Canvas::CanvasSize();
    answer["width"] = size.x;
    answer["height"] = size.y;
    answer["scale"] = Canvas::ScaleFactor();
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::ClipboardText(const json& command, json& answer) {
    // Writing comes before reading, so one command can set the text and confirm it; without "set"
    // the clipboard is only read.
    if (command.contains("set")) {
        if (!command["set"].is_string()) {
            return std::string("\"set\" must be a string");
        }
        Clipboard::SetText(command["set"].get<std::string>());
    }
    answer["text"] = Clipboard::Text();
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Focused(const json&, json& answer) {
    Selectable* focused = KeyboardFocus::Instance().Focused();
    // A default json is null, the answer when nothing has the focus. Both branches are made json
    // because the conditional needs a common type.
    answer["path"] = focused != nullptr ? json(ObjectPath::Of(focused->GetObject())) : json();
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Screenshot(const json& command, json& answer) {
    std::string file;
    if (auto error = ReadString(command, "file", file)) {
        return error;
    }
    // ReadString lets an empty string through, so it is refused here before a capture is tried.
    if (file.empty()) {
        return std::string("\"file\" must name a file");
    }
    ScreenshotProvider::Result shot = ScreenshotProvider::Capture(file);
    if (!shot.ok) {
        return shot.error;
    }
    answer["width"] = shot.width;
    answer["height"] = shot.height;
    return std::nullopt;
}

// Lets a client read the log in pieces: "next" from one answer is passed as "since" in the
// following command to get just the newer lines.
AutomationDriver::Error AutomationDriver::LogLines(const json& command, json& answer) {
    long long since = 0;
    if (auto error =
            ReadInteger(command, "since", 0, 0, std::numeric_limits<long long>::max(), since)) {
        return error;
    }
    std::size_t next = 0;
    // Starts as an array, so having no new lines gives [] rather than null.
    json lines = json::array();
    // Since is called once, before the first pass, and fills `next`; the value is therefore set
    // even when the loop has nothing to do.
    for (const LogLine& line : Log::Since(static_cast<std::size_t>(since), next)) {
        lines.push_back({{"level", Log::LevelName(line.level)}, {"text", line.text}});
    }
    answer["lines"] = std::move(lines);
    answer["next"] = next;
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Prefs(const json&, json& answer) {
    // Starts as an object, so an empty store gives {} rather than null.
    json prefs = json::object();
    for (const auto& [key, value] : PreferenceStore::Instance().All()) {
        prefs[key] = value;
    }
    answer["prefs"] = std::move(prefs);
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::CredentialKeys(const json&, json& answer) {
    // Keys only: the values (the sign-in token, payment credentials) never leave the store.
    answer["keys"] = CredentialStore::Instance().Keys();
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::ScreenInfo(const json&, json& answer) {
    // In the canvas's logical units, as every rectangle of the protocol is.
    float scale = Canvas::ScaleFactor();
    // Rounds to two decimals: 1000 pixels at a scale of 3 give 333.33. The last division is done
    // in double, so the JSON does not show the long tail of a float.
    auto units = [scale](float pixels) {
        return static_cast<double>(std::round(pixels / scale * 100.0f)) / 100.0;
    };
    Rect safe = Screen::SafeArea();
    answer["width"] = units(static_cast<float>(Screen::Width()));
    answer["height"] = units(static_cast<float>(Screen::Height()));
    answer["orientation"] = Screen::OrientationName(Screen::Orientation());
    // The order is x, y, width, height; four plain numbers in braces become a JSON array.
    answer["safeArea"] = {units(safe.x), units(safe.y), units(safe.width), units(safe.height)};
    // What the window's title bar reads (kept headless too).
    answer["title"] = AppHost::WindowTitle();
    return std::nullopt;
}

AutomationDriver::Error AutomationDriver::Quit(const json&, json&) {
    engine.Quit();
    // Only marks the end: Run leaves its loop after this command's answer has been written.
    exitRequested = true;
    return std::nullopt;
}

}  // namespace platform
