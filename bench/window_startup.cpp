// Start-up in a real window against a bare SDL window that shows one line of text, on one
// virtual display (Xvfb, started here) in the same run: `medlearn --automation --clock sim`
// timed from spawn to the answer that the sign-in screen is active after a drawn frame, and
// bench/reference/bare_window timed from spawn to its "presented" line. Each repetition
// starts both in turn five times and reports their medians and the ratio of the medians, so
// a slow moment of the machine weighs on both alike. The application keeps one data folder
// for the run, so every timed start is a returning user's (signed out); the very first start,
// which also creates the preference database, is a counter of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/FontLibrary.h"
#include "support/AppProcess.h"
#include "support/ServerProcess.h"
#include "support/Targets.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kPairs = 5;

// A child process with its standard output on a pipe; killed and reaped when it goes.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
          int extraFd = -1) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> envStrings;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (!env.contains(entry.substr(0, entry.find('=')))) {
                envStrings.push_back(entry);
            }
        }
        for (const auto& [key, value] : env) {
            envStrings.push_back(key + "=" + value);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : envStrings) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], extraFd >= 0 ? extraFd : STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (::posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output = out[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0) {
            ::close(output);
        }
    }

    bool Started() const { return pid > 0; }

    // The first line the child writes, within `seconds`.
    std::optional<std::string> ReadLine(double seconds) {
        const auto deadline =
            SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(seconds));
        std::string text;
        while (text.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - SteadyClock::now());
            pollfd ready{output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char buffer[256];
            const ssize_t got = ::read(output, buffer, sizeof buffer);
            if (got <= 0) {
                return std::nullopt;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text.substr(0, text.find('\n'));
    }

    // Waits for the child to end by itself.
    void Wait() {
        if (pid > 0) {
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

private:
    pid_t pid = -1;
    int output = -1;
};

// An X server of its own on a free display number, for the whole process.
struct VirtualDisplay {
    VirtualDisplay()
        : server({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  "-noreset"},
                 {}, 3) {
        if (std::optional<std::string> number = server.ReadLine(10)) {
            name = ":" + *number;
        }
    }
    Child server;
    std::string name;  // ":N"; empty when Xvfb did not start
};

struct Fixture {
    Fixture() {
        if (server.Running()) {
            server.WriteAppConfig(configFile, true);
        }
    }
    VirtualDisplay display;
    ServerProcess server;
    TempDir folder{"medlearn-bench-window"};
    fs::path configFile = folder.Path() / "Config.json";
    fs::path dataDir = folder.Path() / "data";
    // The very file the application draws its regular text with.
    std::string font = platform::FontLibrary::Instance().File(platform::FontStyle::Normal);
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Both programs share one cache folder, kept for the run: the GL driver keeps its compiled
// shaders there, and a user's second start finds them as the first start left them.
std::map<std::string, std::string> WindowEnvironment(const Fixture& fixture) {
    return {{"DISPLAY", fixture.display.name},
            {"SDL_VIDEODRIVER", "x11"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_CACHE_HOME", (fixture.folder.Path() / "cache").string()}};
}

double Seconds(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Spawn to the answer that the sign-in screen is active with a frame drawn in the window.
std::optional<double> AppInWindow(const Fixture& fixture) {
    AppProcess::Options options;
    options.configFile = fixture.configFile.string();
    options.headless = false;
    options.env = WindowEnvironment(fixture);
    options.args = {"--clock", "sim", "--data-dir", fixture.dataDir.string()};
    const auto start = SteadyClock::now();
    AppProcess app(options);
    const json wait = {{"cmd", "wait"}, {"for", {{"active", Named("LoginUI")}}}, {"timeout", 10}};
    if (!app.Started() || !app.Write(wait)) {
        return std::nullopt;
    }
    json answer = app.ReadAnswer(wait.dump(), 30);
    if (!answer.value("ok", false)) {
        std::cerr << answer.dump() << "\n" << app.StderrText();
        return std::nullopt;
    }
    // The screen counts as shown once a frame has drawn it.
    if (answer.value("frames", 0) == 0) {
        answer = app.Frames(1);
        if (!answer.value("ok", false)) {
            return std::nullopt;
        }
    }
    const double seconds = Seconds(start);
    app.Quit();
    return seconds;
}

// Spawn to the bare window's "presented" line.
std::optional<double> BareWindow(const Fixture& fixture) {
    const auto start = SteadyClock::now();
    Child bare({MEDLEARN_BARE_WINDOW_BINARY, fixture.font}, WindowEnvironment(fixture));
    std::optional<std::string> line = bare.ReadLine(10);
    const double seconds = Seconds(start);
    if (line != "presented") {
        return std::nullopt;
    }
    bare.Wait();
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_WindowStartupAgainstBareWindow(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (fixture.display.name.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    if (!fixture.server.Running() || fixture.font.empty()) {
        state.SkipWithError("medlearn-server did not start or no font was found");
        return;
    }
    // The first start after the display came up pays for what the X server sets up once,
    // and the application's for its new data folder.
    static std::optional<double> firstStart;
    if (!firstStart) {
        firstStart = AppInWindow(fixture);
        BareWindow(fixture);
    }
    std::vector<double> app;
    std::vector<double> bare;
    for (auto _ : state) {
        app.clear();
        bare.clear();
        for (int i = 0; i < kPairs; ++i) {
            std::optional<double> appSeconds = AppInWindow(fixture);
            std::optional<double> bareSeconds = BareWindow(fixture);
            if (!appSeconds || !bareSeconds) {
                state.SkipWithError(appSeconds ? "the bare window did not present"
                                               : "medlearn did not show its sign-in screen");
                return;
            }
            app.push_back(*appSeconds);
            bare.push_back(*bareSeconds);
        }
        state.SetIterationTime(Median(app));
    }
    state.counters["app_ms"] = Median(app) * 1000;
    state.counters["bare_ms"] = Median(bare) * 1000;
    state.counters["ratio"] = Median(app) / Median(bare);
    state.counters["first_start_ms"] = firstStart.value_or(0) * 1000;
}
BENCHMARK(BM_WindowStartupAgainstBareWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
