/*
 * Starts the binary with posix_spawn, joined to it by two pipes, and talks to it in lines of JSON:
 * one command out, one object back. Start either fills pid, toApp and fromApp or leaves pid at -1
 * with a reason in startError, which later sends return as their answer. The command helpers go
 * through Send to SendLine, which writes the line and lets ReadAnswer collect the reply in
 * pending. Answers are matched to commands by order alone, so each must be read before the next is
 * expected. Reap alone collects the exit status and puts pid back to -1.
 */
#include "support/AppProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A test that writes to an application that has just died must fail, not be killed.
void IgnoreBrokenPipes() {
    // The static's initializer runs once, on the first call. From then on a write to a closed pipe
    // returns an error (EPIPE) that WriteLine can report. The setting covers the whole process,
    // and a spawned child inherits an ignored signal.
    static bool done = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGPIPE, &action, nullptr);
        return true;
    }();
    (void)done;
}

// Holding the function in a local static builds it on first use, whatever the order of static
// initialization. It is empty until a check is installed, so callers test it before calling.
std::function<bool()>& FailureCheck() {
    static std::function<bool()> failed;
    return failed;
}

// Rounds toward zero: 0.4 ms becomes 0, which ReadAnswer has to allow for.
int Milliseconds(Clock::duration d) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

void AppProcess::SetFailureCheck(std::function<bool()> failed) {
    FailureCheck() = std::move(failed);
}

AppProcess::AppProcess() : AppProcess(Options{}) {}

// A failed start does not throw. The object still exists, and each command then answers with the
// reason.
AppProcess::AppProcess(Options opts) : options(std::move(opts)) {
    IgnoreBrokenPipes();
    Start();
}

void AppProcess::Start() {
    const std::filesystem::path& tempDir = temp.Path();
    if (tempDir.empty()) {
        startError = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        return;
    }
    // A test that keeps stores across launches names its own data folder.
    dataDir = tempDir / "data";
    bool ownDataDir = false;
    // Both spellings are recognised and the last one wins; "--data-dir=/tmp/a" gives "/tmp/a". The
    // arguments themselves stay untouched and are passed on below, so here the folder is only
    // noted for DataDir().
    for (std::size_t i = 0; i < options.args.size(); ++i) {
        const std::string& arg = options.args[i];
        if (arg == "--data-dir" && i + 1 < options.args.size()) {
            dataDir = options.args[i + 1];
            ownDataDir = true;
        } else if (arg.rfind("--data-dir=", 0) == 0) {
            dataDir = arg.substr(std::string("--data-dir=").size());
            ownDataDir = true;
        }
    }
    stderrFile = tempDir / "stderr.log";
    std::error_code ec;
    // The error-code overload keeps a failure here from throwing out of the constructor.
    std::filesystem::create_directories(dataDir, ec);

    std::string binary = options.binary.empty() ? std::string(MEDLEARN_BINARY) : options.binary;
    std::vector<std::string> args = {binary};
    if (options.headless) {
        args.push_back("--headless");
    }
    if (options.automation) {
        args.push_back("--automation");
    }
    if (!ownDataDir) {
        args.push_back("--data-dir");
        args.push_back(dataDir.string());
    }
    if (options.configFile) {
        args.push_back("--config");
        args.push_back(*options.configFile);
    }
    args.insert(args.end(), options.args.begin(), options.args.end());

    // The inherited environment, with the test's settings on top: no display, no sound
    // card, and XDG folders inside the temporary folder so a run leaves nothing behind.
    std::map<std::string, std::string> env;
    // Splits at the first '=', so "A=b=c" gives the key A and the value "b=c". A map lets the
    // settings below replace inherited ones instead of listing a name twice.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        std::string entry(*e);
        auto equals = entry.find('=');
        if (equals != std::string::npos) {
            env[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
    }
    env["SDL_VIDEODRIVER"] = "dummy";
    env["SDL_AUDIODRIVER"] = "dummy";
    env["XDG_DATA_HOME"] = (tempDir / "xdg-data").string();
    env["XDG_STATE_HOME"] = (tempDir / "xdg-state").string();
    env["XDG_CONFIG_HOME"] = (tempDir / "xdg-config").string();
    env["XDG_CACHE_HOME"] = (tempDir / "xdg-cache").string();
    // The runtime folder holds the single-instance channel; tests that want two instances
    // to meet give both the same one.
    std::filesystem::path runtimeDir = tempDir / "xdg-runtime";
    std::filesystem::create_directories(runtimeDir, ec);
    std::filesystem::permissions(runtimeDir, std::filesystem::perms::owner_all, ec);
    env["XDG_RUNTIME_DIR"] = runtimeDir.string();
    // Applied last, so a test can override even the folders and drivers set above; a run with a
    // real window depends on that.
    for (const auto& [key, value] : options.env) {
        env[key] = value;
    }
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : env) {
        envStrings.push_back(key + "=" + value);
    }
    // These arrays only point into `args` and `envStrings`, so neither vector may change before
    // the spawn. Each list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    int input[2];
    int output[2];
    // Close-on-exec keeps these descriptors out of other children started later, where a stray
    // copy of a write end would hide the end of file. The dup2 copies below lose the flag, so the
    // application keeps its stdin and stdout.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        startError = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        startError = std::string("pipe: ") + std::strerror(errno);
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // A file needs no reader, so a talkative application cannot block on a full stderr pipe, and
    // the text outlives the process.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    int rc = ::posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent's copies of the child's ends are closed next, on success and failure alike. If it
    // kept the write end of `output`, reading would never report end of file once the application
    // had died.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    // posix_spawn returns the error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        startError = "cannot start " + binary + ": " + std::strerror(rc);
        ::close(input[1]);
        ::close(output[0]);
        return;
    }
    pid = child;
    toApp = input[1];
    fromApp = output[0];
}

// The process is ended first, so its stderr is complete when printed. Keep() has to be called in
// this body, because `temp` is destroyed right after it.
AppProcess::~AppProcess() {
    Kill();
    if (toApp >= 0) {
        ::close(toApp);
    }
    if (fromApp >= 0) {
        ::close(fromApp);
    }
    if (const auto& failed = FailureCheck(); failed && failed()) {
        std::cerr << "---- medlearn stderr (" << stderrFile.string() << ") ----\n"
                  << StderrText() << "---- end of medlearn stderr; files kept in "
                  << temp.Path().string() << " ----\n";
        temp.Keep();
    }
}

// Not a pure query: if the process has ended, this collects it, fills exitCode and resets pid.
bool AppProcess::Running() {
    if (pid <= 0) {
        return false;
    }
    return !Reap(0);
}

// Waits for the process to end and returns true once it has, or if there is none. It looks before
// it checks the deadline, so a limit of 0 means one look without waiting.
bool AppProcess::Reap(double timeoutSeconds) {
    if (pid <= 0) {
        return true;
    }
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(timeoutSeconds));
    while (true) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        // ECHILD means the child was already collected elsewhere. Its status is lost then, so the
        // exit code becomes -1, as it does for a death by signal.
        if (done == pid || (done < 0 && errno == ECHILD)) {
            exitCode = (done == pid && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
            pid = -1;
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Looking first preserves the exit code of a process that ended by itself. An uncollected child
// keeps its pid reserved, so the signal cannot reach an unrelated process.
void AppProcess::Kill() {
    if (pid > 0 && !Reap(0)) {
        ::kill(pid, SIGKILL);
        Reap(10);
    }
}

std::string AppProcess::StderrText() const {
    std::ifstream in(stderrFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json AppProcess::Failure(const std::string& error) const {
    return {{"ok", false}, {"error", error}};
}

nlohmann::json AppProcess::Send(const nlohmann::json& command) {
    return Send(command, options.answerTimeoutSeconds);
}

nlohmann::json AppProcess::Send(const nlohmann::json& command, double timeoutSeconds) {
    return SendLine(command.dump(), timeoutSeconds);
}

// Only pid is tested here, so a process that has just died gets past this check and shows up as a
// failed write or as end of file in ReadAnswer.
nlohmann::json AppProcess::SendLine(const std::string& text, double timeoutSeconds) {
    if (pid <= 0) {
        return Failure(startError.empty() ? "the application is not running" : startError);
    }
    if (!WriteLine(text)) {
        return Failure(std::string("cannot send to the application: ") + std::strerror(errno));
    }
    return ReadAnswer(text, timeoutSeconds);
}

bool AppProcess::Write(const nlohmann::json& command) {
    return pid > 0 && WriteLine(command.dump());
}

// write may take only part of the line: if 4 of 10 bytes go out, the next round sends 6 from
// offset 4. An interrupted call is repeated.
bool AppProcess::WriteLine(const std::string& text) {
    std::string line = text + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
        ssize_t n = ::write(toApp, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

nlohmann::json AppProcess::ReadAnswer(const std::string& text, double timeoutSeconds) {
    if (pid <= 0) {
        return Failure(startError.empty() ? "the application is not running" : startError);
    }
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(timeoutSeconds));
    while (true) {
        // Looking in the buffer before the clock means an answer that has already arrived is
        // returned even past the deadline. Bytes after the newline stay in `pending` for the next
        // call.
        auto newline = pending.find('\n');
        if (newline != std::string::npos) {
            std::string answer = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            // With exceptions off, bad JSON comes back as a discarded value. Valid JSON that is
            // not an object is refused too, since callers look up fields in it.
            auto parsed = nlohmann::json::parse(answer, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) {
                return Failure("unreadable answer: " + answer);
            }
            return parsed;
        }
        auto left = deadline - Clock::now();
        // Killing keeps a late answer from being taken for the answer to the next command.
        if (left <= Clock::duration::zero()) {
            Kill();
            return Failure("no answer within " + std::to_string(timeoutSeconds) + " s to " + text +
                           "; the application was killed");
        }
        pollfd fd{fromApp, POLLIN, 0};
        // At least 1 ms, because a remainder below that would round to 0 and make the loop spin.
        int ready = ::poll(&fd, 1, std::max(1, Milliseconds(left)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        char chunk[65536];
        ssize_t n = ::read(fromApp, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file normally means the process is ending, so it gets up to five seconds to be
        // collected and its exit code can go into the message.
        if (n <= 0) {
            Reap(5);
            return Failure("the application ended before answering " + text + " (exit code " +
                           (exitCode ? std::to_string(*exitCode) : "unknown") + ")");
        }
        pending.append(chunk, static_cast<std::size_t>(n));
    }
}

// Within(Name("ok"), Name("dialog")) gives {"name":"ok","within":{"name":"dialog"}}. The outer
// target may itself hold a "within".
nlohmann::json AppProcess::Within(nlohmann::json target, nlohmann::json outer) {
    target["within"] = std::move(outer);
    return target;
}

nlohmann::json AppProcess::Tap(const nlohmann::json& target) {
    return Send({{"cmd", "tap"}, {"target", target}});
}

nlohmann::json AppProcess::Type(const nlohmann::json& target, const std::string& text) {
    return Send({{"cmd", "type"}, {"target", target}, {"text", text}});
}

nlohmann::json AppProcess::SetText(const nlohmann::json& target, const std::string& text) {
    return Send({{"cmd", "set_text"}, {"target", target}, {"text", text}});
}

nlohmann::json AppProcess::Get(const nlohmann::json& target) {
    return Send({{"cmd", "get"}, {"target", target}});
}

// With the default answer limit of 30 s, a wait of 5 s is allowed 35 s before the application is
// killed.
nlohmann::json AppProcess::WaitFor(const nlohmann::json& condition, double seconds) {
    // The application gives up after `seconds`; the extra margin is for its answer.
    return Send({{"cmd", "wait"}, {"for", condition}, {"timeout", seconds}},
                seconds + options.answerTimeoutSeconds);
}

nlohmann::json AppProcess::Frames(int n) {
    return Send({{"cmd", "frames"}, {"n", n}});
}

nlohmann::json AppProcess::Advance(double seconds) {
    return Send({{"cmd", "advance"}, {"seconds", seconds}});
}

nlohmann::json AppProcess::Screenshot(const std::filesystem::path& file) {
    return Send({{"cmd", "screenshot"}, {"file", file.string()}});
}

nlohmann::json AppProcess::Tree() {
    return Send({{"cmd", "tree"}});
}

nlohmann::json AppProcess::Prefs() {
    return Send({{"cmd", "prefs"}});
}

// The answer to quit is ignored, because only the end of the process counts. If Send timed out it
// has already killed the process, and the result is -1. A second call returns the stored exit
// code.
int AppProcess::Quit() {
    if (pid <= 0) {
        return exitCode.value_or(-1);
    }
    nlohmann::json answer = Send({{"cmd", "quit"}});
    if (!Reap(options.answerTimeoutSeconds)) {
        Kill();
        return -1;
    }
    (void)answer;
    return exitCode.value_or(-1);
}
