// The video player against a local medlearn-server and its seeded demo video (20 s, H.264 and
// AAC): wall time from setting the link to its first frame drawn on the screen, the same from
// the section videos' player's Init, and the CPU one second of playback costs on a 390 × 844
// phone screen turned to landscape (the player's picture 844 × 390, every frame drawn headless
// in software), quoted beside `ffmpeg -re -i FILE -f null -` decoding the same file in the same
// run. The server is found next to this program: <build>/bench/video_playback and
// <build>/server/medlearn-server.
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/VideoPlayerController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/AppHost.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

extern char** environ;

namespace {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path buildDir;

double Seconds(SteadyClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double CpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One HTTP exchange with the server: status and body (status 0 when nothing came).
std::pair<long, std::string> Fetch(const std::string& url, const std::string& body = {},
                                   const std::string& token = {}) {
    CURL* curl = curl_easy_init();
    std::string answer;
    long status = 0;
    if (curl == nullptr) {
        return {status, answer};
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty()) {
        headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    if (!body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    }
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return {status, answer};
}

// medlearn-server with its demo content and test controls, for the whole process; signs in
// and reads the first section's video link as the application would.
class DemoServer {
public:
    DemoServer() {
        char pattern[] = "/tmp/medlearn-bench-video-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            return;
        }
        dataDir = pattern;
        if (!Spawn()) {
            return;
        }
        const std::string phone = "+79160000017";
        Fetch(baseUrl + "/api/v1/authenticate/sms/request", json{{"phoneNumber", phone}}.dump());
        auto [codeStatus, codeBody] = Fetch(baseUrl + "/__admin/sms?phone=%2B79160000017");
        std::string code = json::parse(codeBody, nullptr, false).value("code", "");
        auto [status, tokenBody] = Fetch(baseUrl + "/api/v1/authenticate/sms/validate",
                                         json{{"phoneNumber", phone}, {"authCode", code}}.dump());
        std::string token = json::parse(tokenBody, nullptr, false).value("id_token", "");
        auto [listStatus, list] = Fetch(baseUrl + "/api/v1/sections?page=0&size=20", {}, token);
        json sections = json::parse(list, nullptr, false);
        for (const json& section : sections.is_array() ? sections : json::array()) {
            if (!section.value("videoLink", "").empty()) {
                videoUrl = section.value("videoLink", "");
                break;
            }
        }
        // The server writes the video shortly after it starts.
        for (int i = 0; i < 600 && !videoUrl.empty(); ++i) {
            if (Fetch(videoUrl).first == 200) {
                videoFile = dataDir / "media" / "video" / "demo.mp4";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        videoUrl.clear();
    }

    ~DemoServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code error;
        fs::remove_all(dataDir, error);
    }

    bool Ready() const { return !videoUrl.empty(); }
    const std::string& VideoUrl() const { return videoUrl; }
    const fs::path& VideoFile() const { return videoFile; }

private:
    bool Spawn() {
        std::string binary = (buildDir / "server" / "medlearn-server").string();
        std::vector<std::string> args = {binary,           "--port", "0",      "--data",
                                         dataDir.string(), "--seed", "--admin"};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string log = (dataDir / "server.log").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int rc = ::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            pid = -1;
            ::close(out[0]);
            return false;
        }
        std::string pending;
        const std::string prefix = "listening on ";
        auto deadline = SteadyClock::now() + std::chrono::seconds(20);
        while (SteadyClock::now() < deadline && baseUrl.empty()) {
            pollfd ready{out[0], POLLIN, 0};
            if (::poll(&ready, 1, 200) <= 0) {
                continue;
            }
            char chunk[512];
            ssize_t n = ::read(out[0], chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            pending.append(chunk, static_cast<std::size_t>(n));
            if (auto start = pending.find(prefix), end = pending.find('\n', start);
                start != std::string::npos && end != std::string::npos) {
                baseUrl = pending.substr(start + prefix.size(), end - start - prefix.size());
            }
        }
        ::close(out[0]);
        return !baseUrl.empty();
    }

    fs::path dataDir;
    fs::path videoFile;
    std::string baseUrl;
    std::string videoUrl;
    pid_t pid = -1;
};

DemoServer& SharedServer() {
    static DemoServer server;
    return server;
}

// The engine on the real clock with the headless screen drawn every frame, and one
// full-screen picture that the player fills.
class Stage {
public:
    Stage() : engine(std::make_unique<platform::RealClock>()) {
        platform::UiSystem::Install(engine);
        platform::AppHostOptions options;
        options.headless = true;
        options.drawHeadlessFrames = true;
        platform::AppHost::InitRendering(options);
        platform::AppHost::Attach(engine);
        // The full-screen player turns the phone on its side.
        platform::Screen::SetOrientation(platform::ScreenOrientation::LandscapeLeft);
        platform::Object& canvas = platform::UiFactory::Canvas("VideoCanvas", 0);
        picture = &platform::UiFactory::Picture(canvas, "Picture");
        player = &canvas.AddComponent<platform::VideoPlayer>();
        player->targetImage = picture;
        player->SetTargetSize(platform::Screen::Width(), platform::Screen::Height());
        engine.RunFrame();
    }

    ~Stage() {
        player->Stop();
        platform::World::Instance().Clear();
        platform::VideoPlayer::WaitForEndedSessions();
        platform::Screen::SetOrientation(platform::ScreenOrientation::Portrait);
        platform::AppHost::Shutdown();
    }

    // Frames at 60 a second until `done`; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const auto frame = std::chrono::microseconds(16667);
        const SteadyClock::time_point deadline =
            SteadyClock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        SteadyClock::time_point next = SteadyClock::now();
        while (!done()) {
            if (SteadyClock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_until(next);
            next += frame;
            engine.RunFrame();
        }
        return true;
    }

    platform::Engine engine;
    platform::RawImage* picture = nullptr;
    platform::VideoPlayer* player = nullptr;
};

// From SetUrl and Play to the end of the frame that drew the video's first picture.
void BM_VideoFirstFrame(benchmark::State& state) {
    DemoServer& server = SharedServer();
    if (!server.Ready()) {
        state.SkipWithError("medlearn-server or its demo video did not come up");
        return;
    }
    Stage stage;
    for (auto _ : state) {
        std::uint64_t shownBefore = stage.player->FramesShown();
        SteadyClock::time_point start = SteadyClock::now();
        stage.player->SetUrl(server.VideoUrl());
        stage.player->Play();
        bool shown = stage.RunUntil([&] { return stage.player->FramesShown() > shownBefore; }, 10);
        SteadyClock::time_point end = SteadyClock::now();
        if (!shown) {
            state.SkipWithError(("no frame: " + stage.player->LastError()).c_str());
            return;
        }
        state.SetIterationTime(Seconds(end - start));
        stage.player->Stop();
        platform::VideoPlayer::WaitForEndedSessions();
    }
}
BENCHMARK(BM_VideoFirstFrame)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The section videos' player as the main scene builds it (its layout, controls, loading ring
// and music handover), on a phone screen in portrait: from its Init to the end of the frame
// that drew the video's first picture, full screen.
void BM_MainPlayerInitToFirstFrame(benchmark::State& state) {
    DemoServer& server = SharedServer();
    if (!server.Ready()) {
        state.SkipWithError("medlearn-server or its demo video did not come up");
        return;
    }
    platform::Engine engine(std::make_unique<platform::RealClock>());
    platform::UiSystem::Install(engine);
    platform::AppHostOptions options;
    options.headless = true;
    options.drawHeadlessFrames = true;
    platform::AppHost::InitRendering(options);
    platform::AppHost::Attach(engine);
    platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
    VideoPlayerController& controller = VideoPlayerController::BuildMain(canvas);
    platform::VideoPlayer& player = *controller.player;
    engine.RunFrame();
    const auto frame = std::chrono::microseconds(16667);
    for (auto _ : state) {
        const std::uint64_t shownBefore = player.FramesShown();
        const SteadyClock::time_point start = SteadyClock::now();
        controller.Init(server.VideoUrl(), true);
        const SteadyClock::time_point deadline = start + std::chrono::seconds(10);
        SteadyClock::time_point next = start;
        while (player.FramesShown() == shownBefore && SteadyClock::now() < deadline) {
            std::this_thread::sleep_until(next);
            next += frame;
            engine.RunFrame();
        }
        const SteadyClock::time_point end = SteadyClock::now();
        if (player.FramesShown() == shownBefore) {
            state.SkipWithError(("no frame: " + player.LastError()).c_str());
            break;
        }
        state.SetIterationTime(Seconds(end - start));
        // Closed again by its full-screen button, as a user leaves it.
        controller.HANDLER_Screen();
        engine.RunFrame();
        platform::VideoPlayer::WaitForEndedSessions();
    }
    platform::World::Instance().Clear();
    platform::VideoPlayer::WaitForEndedSessions();
    platform::Screen::SetOrientation(platform::ScreenOrientation::Portrait);
    platform::AppHost::Shutdown();
}
BENCHMARK(BM_MainPlayerInitToFirstFrame)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// CPU seconds that `ffmpeg -re` (real-time pace) takes per second to decode `file`.
std::optional<double> FfmpegCpuPerSecond(const fs::path& file) {
    std::vector<std::string> args = {"ffmpeg",   "-hide_banner", "-loglevel", "error",
                                     "-nostdin", "-re",          "-i",        file.string(),
                                     "-f",       "null",         "-"};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    SteadyClock::time_point start = SteadyClock::now();
    if (::posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return CpuSeconds(usage) / Seconds(SteadyClock::now() - start);
}

// The whole process's CPU (libmpv's threads, the render thread, the frame loop drawing every
// frame) over the wall time of playing the demo video from start to end.
void BM_VideoPlaybackCpu(benchmark::State& state) {
    DemoServer& server = SharedServer();
    if (!server.Ready()) {
        state.SkipWithError("medlearn-server or its demo video did not come up");
        return;
    }
    double playerCpu = 0;
    double ffmpegCpu = 0;
    Stage stage;
    for (auto _ : state) {
        stage.player->SetUrl(server.VideoUrl());
        // Opened and its first frame up, so what follows is playback alone.
        if (!stage.RunUntil([&] { return stage.player->FramesShown() > 0; }, 10)) {
            state.SkipWithError("the video did not open");
            return;
        }
        double cpuBefore = ProcessCpuSeconds();
        SteadyClock::time_point start = SteadyClock::now();
        stage.player->Play();
        bool ended = stage.RunUntil([&] { return !stage.player->IsPlaying(); }, 30);
        double wall = Seconds(SteadyClock::now() - start);
        playerCpu = (ProcessCpuSeconds() - cpuBefore) / wall;
        stage.player->Stop();
        platform::VideoPlayer::WaitForEndedSessions();
        std::optional<double> ffmpeg = FfmpegCpuPerSecond(server.VideoFile());
        if (!ended || !ffmpeg) {
            state.SkipWithError(ended ? "ffmpeg did not run" : "the video did not end");
            return;
        }
        ffmpegCpu = *ffmpeg;
        state.SetIterationTime(wall);
    }
    state.counters["playerCpuPerSecond"] = playerCpu;
    state.counters["ffmpegCpuPerSecond"] = ffmpegCpu;
    state.counters["ratio"] = ffmpegCpu > 0 ? playerCpu / ffmpegCpu : 0;
}
BENCHMARK(BM_VideoPlaybackCpu)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    buildDir = fs::canonical(fs::path("/proc/self/exe")).parent_path().parent_path();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
