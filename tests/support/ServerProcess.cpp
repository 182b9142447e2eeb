/*
 * Runs the server binary as a child process on a temporary data folder and talks to its admin
 * interface over HTTP. Launch forks, then reads the child's stdout until it announces its address,
 * from which host and port are taken. Stop ends the child but leaves the port and data folder in
 * place, so Start can bring the server back at the same address with the same data. The admin
 * helpers all go through AdminSend, which turns any failure into an empty optional.
 */
#include "ServerProcess.h"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#ifndef MEDLEARN_SERVER_BINARY
#define MEDLEARN_SERVER_BINARY "medlearn-server"
#endif

namespace {

// Keeps the characters that URLs leave unreserved and writes every other byte as two hex digits.
// '+' is 0x2B, so "+7" becomes "%2B7"; a bare '+' in a query is commonly read as a space. Unsigned
// bytes keep the table index between 0 and 15 for non-ASCII text.
std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> extraArgs) : extra(std::move(extraArgs)) {
    if (folder.Path().empty()) {
        std::cerr << "ServerProcess: cannot make a data folder\n";
        return;
    }
    dataDir = folder.Path().string();
    // Port 0 leaves the choice to the system; the real port is learned from the server's output.
    Launch(0);
}

ServerProcess::~ServerProcess() {
    Stop();
}

// Reusing the port keeps addresses already handed out, such as those in an application's config,
// valid across a restart. Without a data folder or a known port there is nothing to restart.
bool ServerProcess::Start() {
    if (pid > 0) {
        return Running();
    }
    if (dataDir.empty() || port == 0) {
        return false;
    }
    Launch(port);
    return Running();
}

void ServerProcess::Launch(int onPort) {
    // Cleared first and set only from the announcement, so an empty address means the launch did
    // not succeed.
    baseUrl.clear();
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    std::string binary = MEDLEARN_SERVER_BINARY;
    std::vector<std::string> arguments = {
        binary, "--port", std::to_string(onPort), "--data", dataDir, "--seed", "--admin"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    // Built before the fork, because the child of a threaded program should not allocate memory
    // before exec.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // A test that aborts (a sanitizer report) must not leave its server holding ctest's
        // output pipe open: the server dies with the test.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test died between fork and prctl, the death signal would never come. A changed
        // parent pid reveals that case.
        if (getppid() != parent) {
            _exit(127);
        }
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(binary.c_str(), argv.data());
        // Reached only when exec fails. _exit skips the exit handlers and the buffered output
        // copied from the test; the parent sees end of file and reports the failed start.
        _exit(127);
    }
    // Without this the parent's own write end would keep the pipe open, and a child that died
    // early would cost the full ten seconds.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return;
    }
    // Read stdout up to the "listening on" line, for at most ten seconds.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        // Short polls let the loop check its deadline even when the server prints nothing.
        if (poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        if (read(out[0], &c, 1) != 1) {
            break;
        }
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0) {
            baseUrl = line.substr(prefix.size());
            break;
        }
        line.clear();
    }
    close(out[0]);
    auto colon = baseUrl.rfind(':');
    // pid stays set here, so Stop can still end a child that runs but never announced itself.
    if (baseUrl.empty() || colon == std::string::npos) {
        std::cerr << "ServerProcess: " << binary << " did not start\n";
        baseUrl.clear();
        return;
    }
    host = baseUrl.substr(7, colon - 7);
    port = std::atoi(baseUrl.c_str() + colon + 1);
}

// Asks with SIGTERM and checks every 10 ms; after five seconds it kills the server and waits for
// it, so no zombie remains. Calling it again does nothing.
void ServerProcess::Stop() {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    pid = -1;
    stoppedUrl = baseUrl;
    baseUrl.clear();
}

// Call it while the server is up, since the addresses come from baseUrl. Test and production
// entries both name this server, so `devBuild` does not change which one is used.
void ServerProcess::WriteAppConfig(const std::filesystem::path& file, bool devBuild) const {
    const nlohmann::json config = {
        {"maxLevelCount", 5},
        {"maxAttachments", 5},
        {"maxImageDownloadCount", 3},
        {"devBuild", devBuild},
        {"testBackendUrl", baseUrl + "/api/v1"},
        {"prodBackendUrl", baseUrl + "/api/v1"},
        {"yandexTestKey", ShopCredentials()},
        {"yandexProdKey", ShopCredentials()},
        {"paymentApiUrl", baseUrl},
        {"privacyPolicyUrl", baseUrl + "/privacy"},
        {"analyticsUrl", baseUrl + "/analytics/batch"},
    };
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the method returns.
    std::ofstream(file) << config.dump(2);
}

// Reads the first line of the file afresh on each call; a missing file gives an empty string.
std::string ServerProcess::ShopCredentials() const {
    std::ifstream in(dataDir + "/shop-credentials");
    std::string text;
    std::getline(in, text);
    return text;
}

std::optional<nlohmann::json> ServerProcess::AdminSend(const std::string& method,
                                                       const std::string& path,
                                                       const nlohmann::json& body) const {
    if (!Running()) {
        return std::nullopt;
    }
    httplib::Client client(host, port);
    client.set_read_timeout(10, 0);
    // "/sms" becomes "/__admin/sms", while a path that already has the prefix is left alone.
    std::string full = path.rfind("/__admin", 0) == 0 ? path : "/__admin" + path;
    std::string text = body.is_null() ? std::string() : body.dump();
    // A method other than GET, DELETE or PATCH is sent as POST. GET and DELETE go without the
    // body.
    httplib::Result result = method == "GET"      ? client.Get(full.c_str())
                             : method == "DELETE" ? client.Delete(full.c_str())
                             : method == "PATCH"
                                 ? client.Patch(full.c_str(), text, "application/json")
                                 : client.Post(full.c_str(), text, "application/json");
    if (!result || result->status < 200 || result->status >= 300) {
        return std::nullopt;
    }
    // A body that is not JSON, an empty one included, gives no result even when the status was a
    // success.
    nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
    if (answer.is_discarded()) {
        return std::nullopt;
    }
    return answer;
}

std::optional<nlohmann::json> ServerProcess::AdminGet(const std::string& path) const {
    return AdminSend("GET", path, nullptr);
}

std::optional<nlohmann::json> ServerProcess::AdminPost(const std::string& path,
                                                       const nlohmann::json& body) const {
    return AdminSend("POST", path, body);
}

std::optional<nlohmann::json> ServerProcess::AdminDelete(const std::string& path) const {
    return AdminSend("DELETE", path, nullptr);
}

std::optional<nlohmann::json> ServerProcess::AdminPatch(const std::string& path,
                                                        const nlohmann::json& body) const {
    return AdminSend("PATCH", path, body);
}

// None covers a failed request as well as an answer without a text "code", so a caller cannot tell
// the two apart.
std::optional<std::string> ServerProcess::LastSmsCode(const std::string& phone) const {
    auto answer = AdminGet("/sms?phone=" + PercentEncode(phone));
    if (!answer || !answer->contains("code") || !(*answer)["code"].is_string()) {
        return std::nullopt;
    }
    return (*answer)["code"].get<std::string>();
}
