#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Engine;

// The automation protocol (medlearn --automation): one JSON command per line on standard
// input, one JSON answer per line on standard output, in order. Frames run only when a
// command asks for them, so what a driver sees is deterministic on the simulated clock.
// Every answer carries "ok", "frame" and "time"; a failed command answers
// {"ok":false,"error":…} and changes nothing.
class AutomationDriver {
public:
    // Fills `answer` (besides ok, frame and time) and returns none, or returns the error.
    using Handler = std::function<std::optional<std::string>(const nlohmann::json& command,
                                                             nlohmann::json& answer)>;

    // Commands of later subsystems (pick, opened_urls, events, …). The built-in commands
    // cannot be replaced; false when `name` is one of them.
    static bool RegisterCommand(const std::string& name, Handler handler);
    static void UnregisterCommand(const std::string& name);

    // Serves standard input until quit (or until the input closes) and returns the exit
    // code. Call it once the first scene is built.
    static int Run(Engine& engine);

    explicit AutomationDriver(Engine& engine);
    // One command and its answer, as Run handles each line.
    nlohmann::json Execute(const nlohmann::json& command);
    // Set once quit ran: the caller answers and stops.
    bool ExitRequested() const { return exitRequested; }

    static constexpr double kFrameSeconds = 1.0 / 60.0;

private:
    using Error = std::optional<std::string>;
    using Command = Error (AutomationDriver::*)(const nlohmann::json&, nlohmann::json&);
    struct Entry {
        const char* name;
        Command command;
    };
    static const Entry kCommands[];

    Error Frames(const nlohmann::json& command, nlohmann::json& answer);
    Error Advance(const nlohmann::json& command, nlohmann::json& answer);
    Error Wait(const nlohmann::json& command, nlohmann::json& answer);
    Error Tree(const nlohmann::json& command, nlohmann::json& answer);
    Error Get(const nlohmann::json& command, nlohmann::json& answer);
    Error Tap(const nlohmann::json& command, nlohmann::json& answer);
    Error Type(const nlohmann::json& command, nlohmann::json& answer);
    Error SetText(const nlohmann::json& command, nlohmann::json& answer);
    Error EndEdit(const nlohmann::json& command, nlohmann::json& answer);
    Error Backspace(const nlohmann::json& command, nlohmann::json& answer);
    Error Toggle(const nlohmann::json& command, nlohmann::json& answer);
    Error Select(const nlohmann::json& command, nlohmann::json& answer);
    Error Scroll(const nlohmann::json& command, nlohmann::json& answer);
    Error Drag(const nlohmann::json& command, nlohmann::json& answer);
    Error Key(const nlohmann::json& command, nlohmann::json& answer);
    Error Click(const nlohmann::json& command, nlohmann::json& answer);
    Error Hover(const nlohmann::json& command, nlohmann::json& answer);
    Error Wheel(const nlohmann::json& command, nlohmann::json& answer);
    Error Resize(const nlohmann::json& command, nlohmann::json& answer);
    Error ClipboardText(const nlohmann::json& command, nlohmann::json& answer);
    Error Focused(const nlohmann::json& command, nlohmann::json& answer);
    Error Screenshot(const nlohmann::json& command, nlohmann::json& answer);
    Error LogLines(const nlohmann::json& command, nlohmann::json& answer);
    Error Prefs(const nlohmann::json& command, nlohmann::json& answer);
    Error CredentialKeys(const nlohmann::json& command, nlohmann::json& answer);
    Error ScreenInfo(const nlohmann::json& command, nlohmann::json& answer);
    Error Quit(const nlohmann::json& command, nlohmann::json& answer);

    // One frame of `seconds`: the simulated clock advances by it; on the real clock the
    // frame waits until it is due.
    void Step(double seconds);
    Error Dispatch(const std::string& name, const nlohmann::json& command, nlohmann::json& answer);
    // The answer to a command that ended with `error` (none: success) and filled `answer`.
    nlohmann::json Answer(const Error& error, nlohmann::json answer) const;

    Engine& engine;
    bool exitRequested = false;
    std::chrono::steady_clock::time_point lastRealFrame;
};

}  // namespace platform
