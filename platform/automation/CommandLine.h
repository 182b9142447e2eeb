#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/LaunchOptions.h"

namespace platform {

// The flags common to every way of starting the application (window, headless, automation).
class CommandLine {
public:
    static constexpr int kUsageErrorExitCode = 2;

    struct Result {
        std::optional<LaunchOptions> options;  // none when the command line is wrong
        std::string error;
    };

    // `args` without the program name.
    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, char** argv);
    // Every flag with a one-line description.
    static std::string HelpText();
    // Prints what a result calls for and tells whether the process should stop now:
    // 0 after --help, kUsageErrorExitCode after an error; none to go on.
    static std::optional<int> EarlyExit(const Result& result);

    // $XDG_DATA_HOME/medlearn (default ~/.local/share/medlearn).
    static std::filesystem::path DefaultDataDir();
    // $XDG_CACHE_HOME/medlearn (default ~/.cache/medlearn).
    static std::filesystem::path DefaultCacheDir();
    // $XDG_STATE_HOME/medlearn/medlearn.log (default ~/.local/state/medlearn/medlearn.log).
    static std::filesystem::path DefaultLogFile();
    // $XDG_STATE_HOME/medlearn/window.json (default ~/.local/state/medlearn/window.json).
    static std::filesystem::path DefaultWindowStateFile();
    // The name of the file the window's size and place are kept in.
    static constexpr const char* kWindowStateFileName = "window.json";
};

}  // namespace platform
