#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

// The real medlearn binary driven through its automation protocol, for end-to-end tests and
// benchmarks: started with --automation --headless in a fresh temporary folder (data, XDG
// folders, captured stderr), on SDL's dummy video and audio drivers. Every command gets a
// real-time limit, so a hung application fails the test instead of hanging it. The process
// is killed when the object goes; when the failure check says the run failed, its stderr is
// printed and the folder is kept.
class AppProcess {
public:
    struct Options {
        // Extra flags, e.g. {"--gallery"}; a --data-dir among them replaces the temporary one.
        std::vector<std::string> args;
        std::optional<std::string> configFile;   // passed as --config
        std::map<std::string, std::string> env;  // added to (or replacing) the environment
        double answerTimeoutSeconds = 30;        // real seconds for one answer
        std::string binary;                      // empty: MEDLEARN_BINARY
        // Off: the application runs on its own real-time loop and answers no commands.
        bool automation = true;
        // Off: a real window, on the display and video driver that `env` names.
        bool headless = true;
    };

    // Whether the run that used a process failed (a test's failure); a test program's main
    // installs it.
    static void SetFailureCheck(std::function<bool()> failed);

    AppProcess();
    explicit AppProcess(Options options);
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;
    ~AppProcess();

    // False (with the reason in StartError) when the binary could not be started.
    bool Started() const { return pid > 0; }
    const std::string& StartError() const { return startError; }
    bool Running();
    pid_t Pid() const { return pid; }

    // One command, one answer. A missing answer (timeout, exit, garbage) comes back as
    // {"ok":false,"error":…}; a timeout also kills the application.
    nlohmann::json Send(const nlohmann::json& command);
    nlohmann::json Send(const nlohmann::json& command, double timeoutSeconds);
    // Any text as one line, for tests of what the protocol does with bad input.
    nlohmann::json SendLine(const std::string& line, double timeoutSeconds);
    // The two halves of Send, for a driver that times the answer from its own start.
    bool Write(const nlohmann::json& command);
    nlohmann::json ReadAnswer(const std::string& sent, double timeoutSeconds);

    static nlohmann::json Path(const std::string& path) { return {{"path", path}}; }
    static nlohmann::json Name(const std::string& name) { return {{"name", name}}; }
    static nlohmann::json Text(const std::string& text) { return {{"text", text}}; }
    static nlohmann::json Within(nlohmann::json target, nlohmann::json outer);

    nlohmann::json Tap(const nlohmann::json& target);
    nlohmann::json Type(const nlohmann::json& target, const std::string& text);
    nlohmann::json SetText(const nlohmann::json& target, const std::string& text);
    nlohmann::json Get(const nlohmann::json& target);
    nlohmann::json WaitFor(const nlohmann::json& condition, double seconds);
    nlohmann::json Frames(int n);
    nlohmann::json Advance(double seconds);
    nlohmann::json Screenshot(const std::filesystem::path& file);
    nlohmann::json Tree();
    nlohmann::json Prefs();
    // Sends quit and waits for the process to end: its exit code, or -1 if it did not end
    // on its own (it is killed then).
    int Quit();
    // The exit code once the process has ended (-1 when a signal ended it).
    std::optional<int> ExitCode() const { return exitCode; }

    const std::filesystem::path& TempDir() const { return temp.Path(); }
    const std::filesystem::path& DataDir() const { return dataDir; }
    const std::filesystem::path& StderrFile() const { return stderrFile; }
    std::string StderrText() const;

private:
    void Start();
    void Kill();
    bool Reap(double timeoutSeconds);
    nlohmann::json Failure(const std::string& error) const;
    bool WriteLine(const std::string& text);

    Options options;
    ::TempDir temp{"medlearn-app"};
    std::filesystem::path dataDir;
    std::filesystem::path stderrFile;
    std::string startError;
    pid_t pid = -1;
    int toApp = -1;
    int fromApp = -1;
    std::string pending;
    std::optional<int> exitCode;
};
