// The real binaries: start-up of `medlearn --automation --headless --clock sim` against a
// local medlearn-server until the sign-in screen answers as active, and the application's
// resident memory once signed in with the catalogue and its pictures on the home tab.
// The binaries are found next to this one: <build>/bench/startup, <build>/medlearn and
// <build>/server/medlearn-server.
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path buildDir;

fs::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        return {};
    }
    return fs::path(buffer.data());
}

// One line from `fd` within `deadline`; `pending` keeps what came after it.
std::optional<std::string> ReadLine(int fd, std::string& pending,
                                    SteadyClock::time_point deadline) {
    while (true) {
        auto newline = pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return line;
        }
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[4096];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return std::nullopt;
        }
        pending.append(chunk, static_cast<std::size_t>(n));
    }
}

// A child with its stdin and stdout on pipes and its stderr in a file; killed when it goes.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          const fs::path& stderrFile) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int rc = ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (rc != 0) {
            pid = -1;
            ::close(in[1]);
            ::close(out[0]);
            return;
        }
        toChild = in[1];
        fromChild = out[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (toChild >= 0) {
            ::close(toChild);  // an application on automation quits at the end of its input
        }
        if (pid > 0) {
            Stop();
        }
        if (fromChild >= 0) {
            ::close(fromChild);
        }
    }

    bool Started() const { return pid > 0; }
    pid_t Pid() const { return pid; }

    bool Write(const std::string& line) {
        std::string text = line + "\n";
        return ::write(toChild, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    std::optional<std::string> Line(double seconds) {
        auto deadline =
            SteadyClock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        return ReadLine(fromChild, pending, deadline);
    }

private:
    void Stop() {
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
    std::string pending;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// medlearn-server with its demo content and test controls, for the whole process.
class Server {
public:
    Server() {
        dataDir = MakeTempDir("medlearn-bench-server");
        fs::path binary = buildDir / "server" / "medlearn-server";
        process = std::make_unique<Child>(
            std::vector<std::string>{binary.string(), "--port", "0", "--data", dataDir.string(),
                                     "--seed", "--admin"},
            std::vector<std::string>{}, dataDir / "server.log");
        const std::string prefix = "listening on ";
        for (int i = 0; i < 20 && process->Started(); ++i) {
            std::optional<std::string> line = process->Line(1);
            if (line && line->rfind(prefix, 0) == 0) {
                baseUrl = line->substr(prefix.size());
                break;
            }
        }
        if (!baseUrl.empty()) {
            WriteConfig();
        }
    }
    ~Server() {
        process.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    bool Running() const { return !baseUrl.empty(); }
    const std::string& BaseUrl() const { return baseUrl; }
    const fs::path& ConfigFile() const { return configFile; }

    // A test control (GET or PATCH /__admin/…); none when it fails.
    std::optional<json> Admin(const std::string& method, const std::string& path,
                              const json& body = nullptr) const {
        CURL* curl = curl_easy_init();
        if (curl == nullptr) {
            return std::nullopt;
        }
        std::string url = baseUrl + "/__admin" + path;
        std::string answer;
        std::string text = body.is_null() ? std::string() : body.dump();
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        if (method != "GET") {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        }
        long status = 0;
        CURLcode rc = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        if (rc != CURLE_OK || status < 200 || status >= 300) {
            return std::nullopt;
        }
        json parsed = json::parse(answer, nullptr, false);
        return parsed.is_discarded() ? std::nullopt : std::optional<json>(parsed);
    }

private:
    void WriteConfig() {
        std::string shopKey;
        std::ifstream(dataDir / "shop-credentials") >> shopKey;
        json config = {
            {"maxLevelCount", 5},
            {"maxAttachments", 5},
            {"maxImageDownloadCount", 3},
            {"devBuild", true},
            {"testBackendUrl", baseUrl + "/api/v1"},
            {"prodBackendUrl", baseUrl + "/api/v1"},
            {"yandexTestKey", shopKey},
            {"yandexProdKey", shopKey},
            {"paymentApiUrl", baseUrl},
            {"privacyPolicyUrl", baseUrl + "/privacy"},
            {"analyticsUrl", baseUrl + "/analytics/batch"},
        };
        configFile = dataDir / "Config.json";
        std::ofstream(configFile) << config.dump(2);
    }

    fs::path dataDir;
    fs::path configFile;
    std::string baseUrl;
    std::unique_ptr<Child> process;
};

Server& SharedServer() {
    static Server server;
    return server;
}

// The application in a fresh data folder (so it starts signed out) or in `keptDir`, which
// outlives it; on automation with the simulated clock (or the real one with `realClock`), or
// on its own real-time loop.
class App {
public:
    explicit App(const Server& server, const fs::path& keptDir = {}, bool automation = true,
                 bool realClock = false)
        : dir(keptDir.empty() ? MakeTempDir("medlearn-bench-app") : keptDir),
          ownDir(keptDir.empty()) {
        fs::path binary = buildDir / "medlearn";
        std::vector<std::string> env = {
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy",
            "XDG_DATA_HOME=" + (dir / "xdg-data").string(),
            "XDG_STATE_HOME=" + (dir / "xdg-state").string(),
            "XDG_CONFIG_HOME=" + (dir / "xdg-config").string(),
            "XDG_CACHE_HOME=" + (dir / "xdg-cache").string(),
        };
        std::vector<std::string> args = {binary.string(), "--headless",
                                         "--data-dir",    (dir / "data").string(),
                                         "--config",      server.ConfigFile().string()};
        if (automation) {
            args.insert(args.end(), {"--automation", "--clock", realClock ? "real" : "sim"});
        }
        process = std::make_unique<Child>(args, env, dir / "stderr.log");
    }
    ~App() {
        process.reset();
        if (ownDir) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    }

    bool Started() const { return process->Started(); }
    pid_t Pid() const { return process->Pid(); }
    bool Write(const json& command) { return process->Write(command.dump()); }
    json Answer(double seconds = 30) {
        std::optional<std::string> line = process->Line(seconds);
        if (!line) {
            return {{"ok", false}, {"error", "no answer"}};
        }
        json parsed = json::parse(*line, nullptr, false);
        return parsed.is_discarded() ? json{{"ok", false}, {"error", *line}} : parsed;
    }
    json Send(const json& command) {
        if (!Write(command)) {
            return {{"ok", false}, {"error", "cannot write"}};
        }
        return Answer();
    }
    std::string Stderr() const {
        std::ifstream in(dir / "stderr.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path dir;
    bool ownDir;
    std::unique_ptr<Child> process;
};

json Name(const std::string& name) {
    return {{"name", name}};
}
json Within(json target, json outer) {
    target["within"] = std::move(outer);
    return target;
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
    if (!server.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    for (auto _ : state) {
        auto start = SteadyClock::now();
        App app(server);
        // Written at once: the application reads it as soon as its automation starts.
        if (!app.Started() || !app.Write(WaitActive(Name("LoginUI"), 10))) {
            state.SkipWithError("medlearn did not start");
            return;
        }
        json answer = app.Answer();
        auto end = SteadyClock::now();
        if (!Ok(answer)) {
            std::cerr << answer.dump() << "\n" << app.Stderr();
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

std::optional<std::string> SignInAndOpenHome(App& app, const Server& server,
                                             const std::string& nationalNumber) {
    auto fail = [](const std::string& step, const json& answer) {
        return std::optional<std::string>(step + ": " + answer.dump());
    };
    json login = Name("LoginUI");
    if (json a = app.Send(WaitActive(login, 20)); !Ok(a)) {
        return fail("login screen", a);
    }
    app.Send(
        {{"cmd", "type"}, {"target", Within(Name("inputField"), login)}, {"text", nationalNumber}});
    app.Send({{"cmd", "toggle"}, {"target", Name("policyToggle")}, {"on", true}});
    app.Send({{"cmd", "tap"}, {"target", Name("getSmsButton")}});
    if (json a = app.Send(WaitActive(Name("SendCodeUI"), 20)); !Ok(a)) {
        return fail("code screen", a);
    }
    std::optional<json> sms = server.Admin("GET", "/sms?phone=%2B7" + nationalNumber);
    if (!sms || !(*sms)["code"].is_string()) {
        return std::string("no SMS code");
    }
    app.Send({{"cmd", "type"},
              {"target", Within(Name("inputField"), Name("SendCodeUI"))},
              {"text", (*sms)["code"].get<std::string>()}});
    app.Send({{"cmd", "tap"}, {"target", Name("sendCodeButton")}});
    if (Ok(app.Send(WaitActive(Name("SendPromoUI"), 20)))) {
        app.Send({{"cmd", "tap"}, {"target", Name("sendPromoButton")}});
    }
    if (json a = app.Send(WaitActive(Name("TapBarMenu"), 20)); !Ok(a)) {
        return fail("main scene", a);
    }
    // A moderated user sees the whole catalogue without the moderation notice.
    if (std::optional<json> profile =
            server.Admin("GET", "/profiles?phone=%2B7" + nationalNumber)) {
        server.Admin("PATCH", "/profiles/" + std::to_string(profile->value("id", 0)),
                     {{"status", "ACTIVE"}});
    }
    for (int i = 0; i < 4; ++i) {
        app.Send({{"cmd", "frames"}, {"n", 10}});
        json modal = app.Send({{"cmd", "get"}, {"target", Name("ModalUI")}});
        if (!modal["node"].value("active", false)) {
            break;
        }
        app.Send({{"cmd", "key"}, {"key", "back"}});
    }
    app.Send({{"cmd", "tap"}, {"target", Name("HomeTabButton")}});
    if (json a = app.Send(WaitActive({{"path", kHome}}, 20)); !Ok(a)) {
        return fail("home tab", a);
    }
    if (json a = app.Send(
            {{"cmd", "wait"}, {"for", {{"active", Name("SectionPanel(Pool)")}}}, {"timeout", 20}});
        !Ok(a)) {
        return fail("catalogue entries", a);
    }
    // Pictures arrive over real sockets while frames run.
    for (int i = 0; i < 20; ++i) {
        app.Send({{"cmd", "frames"}, {"n", 5}});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// Resident memory once signed in with the catalogue and its pictures on the home tab.
void BM_ResidentMemoryOnHome(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    static int user = 0;
    double rss = 0;
    double peak = 0;
    int entries = 0;
    for (auto _ : state) {
        App app(server);
        std::optional<std::string> error =
            SignInAndOpenHome(app, server, std::to_string(9163000000LL + user++));
        if (error) {
            std::cerr << *error << "\n" << app.Stderr();
            state.SkipWithError("could not open the home tab");
            return;
        }
        json list = app.Send(
            {{"cmd", "get"},
             {"target",
              {{"path", std::string(kHome) + "/scrollRect/Viewport/scrolledObj/listLayout"}}}});
        entries = 0;
        for (const json& child : list["node"].value("children", json::array())) {
            entries += child.value("active", false) ? 1 : 0;
        }
        rss = StatusKb(app.Pid(), "VmRSS");
        peak = StatusKb(app.Pid(), "VmHWM");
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
    if (!server.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    static int user = 0;
    double percent = 0;
    for (auto _ : state) {
        fs::path dir = MakeTempDir("medlearn-bench-idle");
        {
            App setup(server, dir);
            if (std::optional<std::string> error =
                    SignInAndOpenHome(setup, server, std::to_string(9164000000LL + user++))) {
                std::cerr << *error << "\n" << setup.Stderr();
                state.SkipWithError("could not sign in");
                return;
            }
            setup.Send({{"cmd", "quit"}});
        }
        {
            App app(server, dir, false);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            auto start = SteadyClock::now();
            double cpuStart = CpuSeconds(app.Pid());
            std::this_thread::sleep_for(std::chrono::seconds(4));
            double cpu = CpuSeconds(app.Pid()) - cpuStart;
            double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
            percent = 100 * cpu / wall;
            state.SetIterationTime(wall);
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleCpuOnMainScene)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds from spawning `app` (at `start`) until every active picture of the home tab's
// section entries has arrived; none when that takes more than 20 s.
std::optional<double> SecondsToCataloguePictures(App& app, SteadyClock::time_point start) {
    if (!Ok(app.Send(WaitActive(Name("TapBarMenu"), 20)))) {
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        app.Send({{"cmd", "frames"}, {"n", 10}});
        json modal = app.Send({{"cmd", "get"}, {"target", Name("ModalUI")}});
        if (!modal["node"].value("active", false)) {
            break;
        }
        app.Send({{"cmd", "key"}, {"key", "back"}});
    }
    // A dialog opened on arrival would take the tap meant for the tab bar.
    app.Send({{"cmd", "tap"}, {"target", Name("HomeTabButton")}});
    if (!Ok(app.Send(WaitActive(Name("SectionPanel(Pool)"), 20)))) {
        return std::nullopt;
    }
    const auto deadline = start + std::chrono::seconds(20);
    while (SteadyClock::now() < deadline) {
        json home = app.Send({{"cmd", "get"}, {"target", {{"path", kHome}}}});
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
        app.Send({{"cmd", "frames"}, {"n", 1}});
    }
    return std::nullopt;
}

// A user signed in by an earlier run starts the application on its own clock: wall time to
// the last section picture of the catalogue on screen, with an empty picture cache (cold, the
// first start after installing) and at the start after that (warm, pictures read from disk).
// The iteration time is the warm start; both are counters.
void BM_StartToCataloguePictures(benchmark::State& state) {
    Server& server = SharedServer();
    if (!server.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    static int user = 0;
    double cold = 0;
    double warm = 0;
    for (auto _ : state) {
        fs::path dir = MakeTempDir("medlearn-bench-pictures");
        {
            App setup(server, dir);
            if (std::optional<std::string> error =
                    SignInAndOpenHome(setup, server, std::to_string(9165000000LL + user++))) {
                std::cerr << *error << "\n" << setup.Stderr();
                state.SkipWithError("could not sign in");
                return;
            }
            setup.Send({{"cmd", "quit"}});
        }
        std::error_code ec;
        fs::remove_all(dir / "data" / "cache", ec);
        std::optional<double> seconds[2];
        for (std::optional<double>& run : seconds) {
            const auto start = SteadyClock::now();
            App app(server, dir, true, true);
            run = SecondsToCataloguePictures(app, start);
            if (!run) {
                std::cerr << app.Stderr();
                break;
            }
            app.Send({{"cmd", "quit"}});
        }
        fs::remove_all(dir, ec);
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

int main(int argc, char** argv) {
    buildDir = fs::weakly_canonical(fs::absolute(argv[0])).parent_path().parent_path();
    ::signal(SIGPIPE, SIG_IGN);  // an application that died must fail the run, not end it
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
