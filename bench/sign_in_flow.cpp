// From submitting the SMS code to the first section picture on screen, against medlearn-server
// on loopback, and the same HTTP requests made with libcurl alone. A seeded user who is
// moderated and has an entry organisation goes from the code straight to the catalogue. The
// application runs headless on its real-time loop (`--clock real`, frames at 60 a second, as a
// user sees it) and, as a counter, on the simulated clock (frames back to back); the server's
// request log says which requests it made from the tap to the picture, and those are sent
// again, in the same order, on one kept-alive libcurl handle, with a code and token of their
// own. Each repetition runs the application and the reference in turn five times and reports
// their medians and the ratio of the medians.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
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

constexpr int kRuns = 5;
// A seeded user: moderated, with an entry organisation and a document.
constexpr const char* kNationalNumber = "9990000001";
constexpr const char* kPhone = "+79990000001";

struct Fixture {
    Fixture() {
        if (server.Running()) {
            server.WriteAppConfig(configFile, true);
        }
    }
    ServerProcess server;
    TempDir folder{"medlearn-bench-flow"};
    fs::path configFile = folder.Path() / "Config.json";
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

bool Ok(const json& answer) {
    return answer.value("ok", false);
}

// The string field `key` of `object`; empty when it is missing or not a string.
std::string Field(const json& object, const char* key) {
    if (!object.is_object()) {
        return "";
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The URL of the first loaded ImageUrl under `node`, depth first; empty when none has loaded.
std::string LoadedPicture(const json& node) {
    if (!node.value("active", false)) {
        return "";
    }
    for (const json& component : node.value("components", json::array())) {
        if (Field(component, "type") == "ImageUrl" && component.value("loaded", false)) {
            return Field(component, "url");
        }
    }
    for (const json& child : node.value("children", json::array())) {
        if (std::string url = LoadedPicture(child); !url.empty()) {
            return url;
        }
    }
    return "";
}

std::string PathOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return path == std::string::npos ? "/" : url.substr(path);
}

struct AppRun {
    double seconds = 0;
    // When the server received the sections' first page and the picture, from the tap.
    double sectionsAt = 0;
    double pictureAt = 0;
    // What the server received from the tap to the first picture, in order.
    std::vector<json> requests;
};

// One sign-in by the application on `clock`, timed from the tap on the send button until the
// first section entry shows its picture.
std::optional<AppRun> SignInWithApp(const Fixture& fixture, const std::string& clock) {
    const ServerProcess& server = fixture.server;
    if (!server.AdminPost("/reset")) {
        return std::nullopt;
    }
    AppProcess::Options options;
    options.configFile = fixture.configFile.string();
    options.args = {"--clock", clock};
    AppProcess app(options);
    if (AppFlows::Failure failed = AppFlows::RequestCode(app, kNationalNumber)) {
        std::cerr << "code request: " << failed->dump() << "\n";
        return std::nullopt;
    }
    const std::optional<std::string> code = server.LastSmsCode(kPhone);
    const std::optional<json> log = server.AdminGet("/requests?since=0");
    if (!code || !log || !Ok(app.Type(In("inputField", "SendCodeUI"), *code))) {
        return std::nullopt;
    }
    const std::int64_t since = log->value("next", 0);

    const auto start = SteadyClock::now();
    const auto tapped = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    if (!Ok(app.Tap(Named("sendCodeButton")))) {
        return std::nullopt;
    }
    // The main scene opens on the profile with the guide's invitation over it: the user
    // closes it and opens the catalogue's tab, as soon as each can be done.
    if (!Ok(app.WaitFor({{"active", Named("TapBarMenu")}}, 20))) {
        return std::nullopt;
    }
    std::string picture;
    bool onHomeTab = false;
    const auto deadline = start + std::chrono::seconds(20);
    while (picture.empty() && SteadyClock::now() < deadline) {
        const json modal = app.Get(Named("ModalUI"));
        if (Ok(modal) && modal["node"].value("active", false)) {
            app.Send({{"cmd", "key"}, {"key", "back"}});
            continue;
        }
        if (!onHomeTab) {
            json tapped = app.Tap(Named("HomeTabButton"));
            onHomeTab = Field(tapped, "hit").find("HomeTabButton") != std::string::npos;
        }
        app.Frames(1);
        json entry = app.Get(Named("SectionPanel(Pool)"));
        if (Ok(entry)) {
            picture = LoadedPicture(entry["node"]);
        }
    }
    AppRun run;
    run.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    if (picture.empty()) {
        std::cerr << "no section picture arrived\n" << app.StderrText();
        return std::nullopt;
    }
    const std::optional<json> received =
        server.AdminGet("/requests?since=" + std::to_string(since));
    if (!received) {
        return std::nullopt;
    }
    const std::string picturePath = PathOf(picture);
    for (const json& request : (*received)["requests"]) {
        const std::string path = request.value("path", "");
        if (path.rfind("/__admin/", 0) == 0) {
            continue;
        }
        run.requests.push_back(request);
        const double at = static_cast<double>(request.value("time", tapped) - tapped) / 1000;
        if (path.rfind("/api/v1/sections?", 0) == 0 && run.sectionsAt == 0) {
            run.sectionsAt = at;
        }
        if (path == picturePath) {
            run.pictureAt = at;
            break;
        }
    }
    app.Quit();
    return run;
}

size_t Collect(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

// The recorded requests sent again with libcurl on one handle (so on one kept-alive
// connection), timed from the code check to the picture's last byte.
std::optional<double> SameRequestsWithCurl(const Fixture& fixture,
                                           const std::vector<json>& requests) {
    const ServerProcess& server = fixture.server;
    if (!server.AdminPost("/reset")) {
        return std::nullopt;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    const auto send = [&](const std::string& method, const std::string& path,
                          const std::string& content, const std::vector<std::string>& headers) {
        body.clear();
        curl_slist* list = nullptr;
        for (const std::string& header : headers) {
            list = curl_slist_append(list, header.c_str());
        }
        curl_easy_setopt(curl.get(), CURLOPT_URL, (server.BaseUrl() + path).c_str());
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list);
        if (method == "GET") {
            curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, nullptr);
        } else {
            curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(content.size()));
            curl_easy_setopt(curl.get(), CURLOPT_COPYPOSTFIELDS, content.c_str());
            curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        const CURLcode result = curl_easy_perform(curl.get());
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(list);
        long status = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        return result == CURLE_OK && status < 400;
    };
    if (!send("POST", "/api/v1/authenticate/sms/request", json{{"phoneNumber", kPhone}}.dump(),
              {"Content-Type: application/json"})) {
        return std::nullopt;
    }
    const std::optional<std::string> code = server.LastSmsCode(kPhone);
    if (!code) {
        return std::nullopt;
    }

    const auto start = SteadyClock::now();
    std::string token;
    for (const json& request : requests) {
        const std::string path = request.value("path", "");
        std::string content = request.value("body", "");
        std::vector<std::string> headers;
        const json recorded = request.value("headers", json::object());
        for (const auto& [name, value] : recorded.items()) {
            const std::string text = value.get<std::string>();
            if (name == "Content-Type" || name == "Accept") {
                headers.push_back(name + ": " + text);
            } else if (name == "Authorization" && !token.empty()) {
                headers.push_back("Authorization: Bearer " + token);
            }
        }
        const bool validation = path.rfind("/api/v1/authenticate/sms/validate", 0) == 0;
        if (validation) {
            json fields = json::parse(content, nullptr, false);
            fields["authCode"] = *code;
            content = fields.dump();
        }
        if (!send(request.value("method", "GET"), path, content, headers)) {
            std::cerr << "libcurl: " << request.value("method", "") << " " << path << " failed\n";
            return std::nullopt;
        }
        if (validation) {
            token = Field(json::parse(body, nullptr, false), "id_token");
        }
    }
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

std::string Describe(const std::vector<json>& requests) {
    std::string text;
    for (const json& request : requests) {
        std::string path = request.value("path", "");
        path = path.substr(0, path.find('?'));
        text += (text.empty() ? "" : ", ") + request.value("method", "") + " " + path;
    }
    return text;
}

void BM_SignInToFirstSectionPicture(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!fixture.server.Running()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    std::vector<double> app;
    std::vector<double> simulated;
    std::vector<double> curl;
    std::vector<double> sectionsAt;
    std::vector<double> pictureAt;
    std::vector<json> requests;
    for (auto _ : state) {
        app.clear();
        simulated.clear();
        curl.clear();
        sectionsAt.clear();
        pictureAt.clear();
        for (int i = 0; i < kRuns; ++i) {
            std::optional<AppRun> real = SignInWithApp(fixture, "real");
            std::optional<AppRun> sim = SignInWithApp(fixture, "sim");
            std::optional<double> reference =
                real ? SameRequestsWithCurl(fixture, real->requests) : std::nullopt;
            if (!real || !sim || !reference) {
                state.SkipWithError("a sign-in did not reach the catalogue's first picture");
                return;
            }
            app.push_back(real->seconds);
            simulated.push_back(sim->seconds);
            curl.push_back(*reference);
            sectionsAt.push_back(real->sectionsAt);
            pictureAt.push_back(real->pictureAt);
            requests = real->requests;
        }
        state.SetIterationTime(Median(app));
    }
    state.counters["app_ms"] = Median(app) * 1000;
    state.counters["app_sim_clock_ms"] = Median(simulated) * 1000;
    state.counters["curl_ms"] = Median(curl) * 1000;
    state.counters["ratio"] = Median(app) / Median(curl);
    state.counters["ratio_sim_clock"] = Median(simulated) / Median(curl);
    state.counters["sections_request_at_ms"] = Median(sectionsAt) * 1000;
    state.counters["picture_request_at_ms"] = Median(pictureAt) * 1000;
    state.counters["requests"] = static_cast<double>(requests.size());
    state.SetLabel(Describe(requests));
}
BENCHMARK(BM_SignInToFirstSectionPicture)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
