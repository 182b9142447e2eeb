#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

// Runs the real medlearn-server (--port 0 --data <fresh folder> --seed --admin, then
// `extraArgs`) for end-to-end tests, learns its address from the "listening on" line, and
// stops it when destroyed. Stopped and started again, it comes back on the same port with
// the same data (accounts, tokens), as a server that was down for a while.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const { return !baseUrl.empty(); }
    // "http://127.0.0.1:PORT"; empty when the server did not start.
    const std::string& BaseUrl() const { return baseUrl.empty() ? stoppedUrl : baseUrl; }
    void Stop();
    // After Stop: the server again, on its port; false when it did not come up.
    bool Start();
    const std::string& DataDir() const { return dataDir; }
    // The "shopid:secret" the server made for its payment stand-in.
    std::string ShopCredentials() const;
    // Writes the application's settings asset for this server: its backend, payment
    // stand-in, privacy page and analytics collector, a development build or not.
    void WriteAppConfig(const std::filesystem::path& file, bool devBuild) const;

    std::optional<nlohmann::json> AdminGet(const std::string& path) const;
    std::optional<nlohmann::json> AdminPost(
        const std::string& path, const nlohmann::json& body = nlohmann::json::object()) const;
    std::optional<nlohmann::json> AdminPatch(const std::string& path,
                                             const nlohmann::json& body) const;
    std::optional<nlohmann::json> AdminDelete(const std::string& path) const;
    // The last code sent to the phone ("+7..."), if any.
    std::optional<std::string> LastSmsCode(const std::string& phone) const;

private:
    void Launch(int onPort);
    std::optional<nlohmann::json> AdminSend(const std::string& method, const std::string& path,
                                            const nlohmann::json& body) const;

    TempDir folder{"medlearn-e2e-server"};
    std::vector<std::string> extra;
    pid_t pid = -1;
    std::string dataDir;
    std::string baseUrl;
    std::string stoppedUrl;
    std::string host;
    int port = 0;
};
