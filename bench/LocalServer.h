#pragma once

#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "JsonText.h"
#include "Server.h"

// A seeded medlearn-server on a loopback port of its own for the benchmarks, with a signed-in
// user whose token the requests carry. Its data folder goes with it.
class LocalServer {
public:
    LocalServer() {
        char pattern[] = "/tmp/medlearn-bench-server-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::cerr << "bench: cannot make a data folder\n";
            return;
        }
        dataDir = pattern;
        ServerOptions options;
        options.dataDir = dataDir;
        options.seed = true;
        options.admin = true;
        options.makeDemoVideo = false;
        options.fastPasswordHashing = true;
        // The server's log lines would come between the figures.
        previousLog = std::cerr.rdbuf(nullptr);
        server = std::make_unique<Server>(options);
        if (!server->Start()) {
            server.reset();
            return;
        }
        token = SignIn("+79160000999");
    }
    ~LocalServer() {
        server.reset();
        std::cerr.rdbuf(previousLog);
        std::cerr.clear();
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }

    bool Ready() const { return server && !token.empty(); }
    int Port() const { return server->Port(); }
    httplib::Headers Authorization() const { return {{"Authorization", "Bearer " + token}}; }

    // The catalogue's first page: what every screen of the application asks for.
    static constexpr const char* kPath = "/api/v1/sections?sort=positionIndex,asc&page=0";

private:
    std::string SignIn(const std::string& phone) {
        httplib::Client client("127.0.0.1", server->Port());
        client.Post("/api/v1/authenticate/sms/request", JsonText::Dump({{"phoneNumber", phone}}),
                    "application/json");
        auto code = client.Get(
            ("/__admin/sms?phone=" + httplib::detail::encode_query_param(phone)).c_str());
        auto sent = code ? JsonText::Parse(code->body) : std::nullopt;
        if (!sent) {
            return "";
        }
        auto answer = client.Post(
            "/api/v1/authenticate/sms/validate",
            JsonText::Dump(
                {{"authCode", (*sent)["code"]}, {"phoneNumber", phone}, {"rememberMe", true}}),
            "application/json");
        auto body = answer ? JsonText::Parse(answer->body) : std::nullopt;
        return body ? JsonText::String(*body, "id_token").value_or("") : "";
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Server> server;
    std::string token;
    std::streambuf* previousLog = nullptr;
};
