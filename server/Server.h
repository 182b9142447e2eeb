#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Accounts.h"
#include "Admin.h"
#include "Analytics.h"
#include "Catalogue.h"
#include "Database.h"
#include "FaultScript.h"
#include "HttpServer.h"
#include "MediaFiles.h"
#include "Payments.h"
#include "Profiles.h"
#include "RequestLog.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerOptions.h"

// medlearn-server in one object: Start() opens the data folder, seeds it when asked, and
// serves on a thread of its own until Stop().
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // False when the data folder, the database or the port cannot be had.
    bool Start();
    void Stop();
    // The data folder, the services and the routes, without a socket: enough for
    // ProcessBytes. Start() does this first.
    bool Open();
    // One raw request through the whole HTTP path; the raw answer.
    std::string ProcessBytes(std::string_view request) { return http.ProcessBytes(request); }

    int Port() const { return port; }
    std::string BaseUrl() const;
    const ServerOptions& Options() const { return options; }
    // Tests move the server's time forward with it.
    ServerClock& Clock() { return clock; }

private:
    bool OpenServices();
    bool ResetToSeed();
    std::filesystem::path DemoVideoFile() const;
    void AddRoutes();
    // Wraps a handler that needs the bearer token's user; 401 without one.
    Router::Handler Signed(std::function<Reply(const Call&, std::int64_t)> handler);
    // As Signed, and the profile id in the path (first match) must be the caller's: 403.
    Router::Handler Own(std::function<Reply(const Call&, std::int64_t)> handler);

    ServerOptions options;
    std::filesystem::path mediaDir;
    ServerClock clock;
    HttpServer http;
    std::mutex lock;
    FaultScript faults;
    RequestLog log;
    Router router;
    std::optional<Database> db;
    std::unique_ptr<MediaFiles> media;
    std::unique_ptr<Profiles> profiles;
    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<Payments> payments;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Admin> admin;
    std::thread listener;
    std::thread videoMaker;
    int port = 0;
    bool opened = false;
    bool running = false;
};
