// The real binaries: start-up of `medlearn --automation --headless --clock sim` against a
// local medlearn-server until the sign-in screen answers as active, the application's
// resident memory once signed in with the catalogue and its pictures on the home tab, and
// the CPU an idle main scene takes on its own real-time loop. The binaries are driven by the
// same AppProcess and ServerProcess as the end-to-end tests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AppFlows.h"
#include "support/AppProcess.h"
#include "support/ServerProcess.h"
#include "support/Targets.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// medlearn-server with its demo content and test controls, and the settings asset that
// points the application at it, for the whole process.
struct Server {
    Server() {
        if (process.Running()) {
            process.WriteAppConfig(configFile, true);
        }
    }
    ServerProcess process;
    TempDir folder{"medlearn-bench-config"};
    fs::path configFile = folder.Path() / "Config.json";
};

Server& SharedServer() {
    static Server server;
    return server;
}

// The application in a fresh data folder (so it starts signed out) or in `keptDir`, which
// outlives it; on automation with the simulated clock (or the real one with `realClock`), or
// on its own real-time loop.
std::unique_ptr<AppProcess> Launch(const Server& server, const fs::path& keptDir = {},
                                   bool automation = true, bool realClock = false) {
    AppProcess::Options options;
    options.configFile = server.configFile.string();
    options.automation = automation;
    if (automation) {
        options.args = {"--clock", realClock ? "real" : "sim"};
    }
    if (!keptDir.empty()) {
        options.args.insert(options.args.end(), {"--data-dir", keptDir.string()});
    }
    return std::make_unique<AppProcess>(options);
}

json WaitActive(const json& target, double seconds) {
    return {{"cmd", "wait"}, {"for", {{"active", target}}}, {"timeout", seconds}};
}

bool Ok(const json& answer) {
    return answer.value("ok", false);
}

// Wall time from spawning the process to the answer that the sign-in screen is active.
void BM_StartupToLoginUI(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.process.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    for (auto _ : state) {
        auto start = SteadyClock::now();
        std::unique_ptr<AppProcess> app = Launch(server);
        // Written at once: the application reads it as soon as its automation starts.
        const json wait = WaitActive(Named("LoginUI"), 10);
        if (!app->Started() || !app->Write(wait)) {
            state.SkipWithError("medlearn did not start");
            return;
        }
        json answer = app->ReadAnswer(wait.dump(), 30);
        auto end = SteadyClock::now();
        if (!Ok(answer)) {
            std::cerr << answer.dump() << "\n" << app->StderrText();
            state.SkipWithError("LoginUI did not become active");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartupToLoginUI)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// Kilobytes of a /proc/<pid>/status field such as "VmRSS".
double StatusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::atof(line.c_str() + field.size() + 1);
        }
    }
    return 0;
}

constexpr const char* kHome = "MainCanvas/SafeArea/Tabs/HomeTab/Screens/HomeUI";

std::optional<std::string> SignInAndOpenHome(AppProcess& app, const Server& server,
                                             const std::string& nationalNumber) {
    auto fail = [](const std::string& step, const json& answer) {
        return std::optional<std::string>(step + ": " + answer.dump());
    };
    if (AppFlows::Failure failed = AppFlows::SignInBySms(app, server.process, nationalNumber)) {
        return fail("sign-in", *failed);
    }
    if (AppFlows::Failure failed = AppFlows::EnterMainScene(app)) {
        return fail("main scene", *failed);
    }
    // A moderated user sees the whole catalogue without the moderation notice.
    if (std::optional<json> profile =
            server.process.AdminGet("/profiles?phone=%2B7" + nationalNumber)) {
        server.process.AdminPatch("/profiles/" + std::to_string(profile->value("id", 0)),
                                  {{"status", "ACTIVE"}});
    }
    AppFlows::DismissDialogs(app);
    app.Tap(Named("HomeTabButton"));
    if (json a = app.Send(WaitActive({{"path", kHome}}, 20)); !Ok(a)) {
        return fail("home tab", a);
    }
    if (json a = app.Send(WaitActive(Named("SectionPanel(Pool)"), 20)); !Ok(a)) {
        return fail("catalogue entries", a);
    }
    // Pictures arrive over real sockets while frames run.
    for (int i = 0; i < 20; ++i) {
        app.Frames(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// Resident memory once signed in with the catalogue and its pictures on the home tab.
void BM_ResidentMemoryOnHome(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.process.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    static int user = 0;
    double rss = 0;
    double peak = 0;
    int entries = 0;
    for (auto _ : state) {
        std::unique_ptr<AppProcess> app = Launch(server);
        std::optional<std::string> error =
            SignInAndOpenHome(*app, server, std::to_string(9163000000LL + user++));
        if (error) {
            std::cerr << *error << "\n" << app->StderrText();
            state.SkipWithError("could not open the home tab");
            return;
        }
        json list = app->Get(
            {{"path", std::string(kHome) + "/scrollRect/Viewport/scrolledObj/listLayout"}});
        entries = 0;
        for (const json& child : list["node"].value("children", json::array())) {
            entries += child.value("active", false) ? 1 : 0;
        }
        rss = StatusKb(app->Pid(), "VmRSS");
        peak = StatusKb(app->Pid(), "VmHWM");
    }
    state.counters["VmRSS_MB"] = rss / 1024;
    state.counters["VmHWM_MB"] = peak / 1024;
    state.counters["entries"] = entries;
}
BENCHMARK(BM_ResidentMemoryOnHome)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU time of all the process's threads so far, in seconds (nanosecond resolution).
double CpuSeconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu) {
            total += onCpu / 1e9;
        }
    }
    return total;
}

// An idle main scene: signed in once on automation, then started again on its own real-time
// loop with the kept stores (so it opens signed in), left alone to settle, then its CPU time
// over wall time is taken, in % of one core.
void BM_IdleCpuOnMainScene(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.process.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    static int user = 0;
    double percent = 0;
    for (auto _ : state) {
        TempDir data("medlearn-bench-idle");
        {
            std::unique_ptr<AppProcess> setup = Launch(server, data.Path());
            if (std::optional<std::string> error =
                    SignInAndOpenHome(*setup, server, std::to_string(9164000000LL + user++))) {
                std::cerr << *error << "\n" << setup->StderrText();
                state.SkipWithError("could not sign in");
                return;
            }
            setup->Quit();
        }
        {
            std::unique_ptr<AppProcess> app = Launch(server, data.Path(), false);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            auto start = SteadyClock::now();
            double cpuStart = CpuSeconds(app->Pid());
            std::this_thread::sleep_for(std::chrono::seconds(4));
            double cpu = CpuSeconds(app->Pid()) - cpuStart;
            double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
            percent = 100 * cpu / wall;
            state.SetIterationTime(wall);
        }
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleCpuOnMainScene)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds from spawning `app` (at `start`) until every active picture of the home tab's
// section entries has arrived; none when that takes more than 20 s.
std::optional<double> SecondsToCataloguePictures(AppProcess& app, SteadyClock::time_point start) {
    if (!Ok(app.Send(WaitActive(Named("TapBarMenu"), 20)))) {
        return std::nullopt;
    }
    AppFlows::DismissDialogs(app);
    // A dialog opened on arrival would take the tap meant for the tab bar.
    app.Tap(Named("HomeTabButton"));
    if (!Ok(app.Send(WaitActive(Named("SectionPanel(Pool)"), 20)))) {
        return std::nullopt;
    }
    const auto deadline = start + std::chrono::seconds(20);
    while (SteadyClock::now() < deadline) {
        json home = app.Get({{"path", kHome}});
        int shown = 0;
        int waiting = 0;
        std::vector<const json*> nodes = {&home["node"]};
        while (!nodes.empty()) {
            const json& node = *nodes.back();
            nodes.pop_back();
            if (!node.value("active", false)) {
                continue;
            }
            for (const json& component : node.value("components", json::array())) {
                if (component.value("type", "") == "ImageUrl") {
                    (component.value("loaded", false) ? shown : waiting) += 1;
                }
            }
            if (const auto children = node.find("children"); children != node.end()) {
                for (const json& child : *children) {
                    nodes.push_back(&child);
                }
            }
        }
        if (shown > 0 && waiting == 0) {
            return std::chrono::duration<double>(SteadyClock::now() - start).count();
        }
        app.Frames(1);
    }
    return std::nullopt;
}

// A user signed in by an earlier run starts the application on its own clock: wall time to
// the last section picture of the catalogue on screen, with an empty picture cache (cold, the
// first start after installing) and at the start after that (warm, pictures read from disk).
// The iteration time is the warm start; both are counters.
void BM_StartToCataloguePictures(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.process.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    static int user = 0;
    double cold = 0;
    double warm = 0;
    for (auto _ : state) {
        TempDir folder("medlearn-bench-pictures");
        const fs::path dir = folder.Path();
        {
            std::unique_ptr<AppProcess> setup = Launch(server, dir);
            if (std::optional<std::string> error =
                    SignInAndOpenHome(*setup, server, std::to_string(9165000000LL + user++))) {
                std::cerr << *error << "\n" << setup->StderrText();
                state.SkipWithError("could not sign in");
                return;
            }
            setup->Quit();
        }
        std::error_code ec;
        fs::remove_all(dir / "cache", ec);
        std::optional<double> seconds[2];
        for (std::optional<double>& run : seconds) {
            const auto start = SteadyClock::now();
            std::unique_ptr<AppProcess> app = Launch(server, dir, true, true);
            run = SecondsToCataloguePictures(*app, start);
            if (!run) {
                std::cerr << app->StderrText();
                break;
            }
            app->Quit();
        }
        if (!seconds[0] || !seconds[1]) {
            state.SkipWithError("the catalogue's pictures did not arrive");
            return;
        }
        cold = *seconds[0];
        warm = *seconds[1];
        state.SetIterationTime(warm);
    }
    state.counters["cold_ms"] = cold * 1000;
    state.counters["warm_ms"] = warm * 1000;
}
BENCHMARK(BM_StartToCataloguePictures)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
