/*
 * Serves videos to the player tests in three ways: a real server process with its demo video, a
 * loopback server of bad answers, and an HTTPS one with an unsigned certificate. The demo's
 * constructor signs in and downloads the video, and the tests pass those bytes on to the other
 * two, so it has to be ready first. The demo and HTTPS servers report setup failures through
 * Ready, Error and Running, which callers check before using a link. The two in-process servers
 * listen on threads of their own, which their destructors stop and join.
 */
#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ServerProcess.h"

// The real medlearn-server with its seeded demo video, shared by a test suite: signs in by
// SMS code and reads the first section's video link as the application would.
class DemoVideoServer {
public:
    // Goes step by step and returns at the first failure with error set, so an empty error means
    // that the video has been downloaded.
    DemoVideoServer() {
        if (!std::filesystem::exists(MEDLEARN_SERVER_BINARY)) {
            error = "build medlearn-server first";
            return;
        }
        server = std::make_unique<ServerProcess>();
        if (!server->Running()) {
            error = "medlearn-server did not start";
            return;
        }
        httplib::Client client(server->BaseUrl());
        const std::string phone = "+79160000016";
        client.Post("/api/v1/authenticate/sms/request",
                    nlohmann::json{{"phoneNumber", phone}}.dump(), "application/json");
        // Read from the server process in place of a phone, so it must follow the request that
        // asks for a code.
        auto code = server->LastSmsCode(phone);
        auto signedIn = client.Post(
            "/api/v1/authenticate/sms/validate",
            nlohmann::json{{"phoneNumber", phone}, {"authCode", code.value_or("")}}.dump(),
            "application/json");
        if (!signedIn || signedIn->status != 200) {
            error = "signing in failed";
            return;
        }
        std::string token = nlohmann::json::parse(signedIn->body)["id_token"];
        auto sections =
            client.Get("/api/v1/sections?page=0&size=20", {{"Authorization", "Bearer " + token}});
        if (!sections || sections->status != 200) {
            error = "the sections did not come";
            return;
        }
        for (const auto& section : nlohmann::json::parse(sections->body)) {
            std::string link = section.value("videoLink", "");
            if (!link.empty()) {
                videoUrl = link;
                break;
            }
        }
        if (videoUrl.empty()) {
            error = "no section has a video";
            return;
        }
        // The server writes the video in the background after seeding.
        const std::string path = videoUrl.substr(server->BaseUrl().size());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Asks every 100 ms for up to 60 s. Any answer other than 200 counts as not there yet.
        while (std::chrono::steady_clock::now() < deadline) {
            auto answer = client.Get(path.c_str());
            if (answer && answer->status == 200) {
                videoBytes = answer->body;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        error = "the demo video never appeared";
    }

    bool Ready() const { return error.empty(); }
    const std::string& Error() const { return error; }
    const std::string& VideoUrl() const { return videoUrl; }
    const std::string& VideoBytes() const { return videoBytes; }

private:
    std::unique_ptr<ServerProcess> server;
    std::string videoUrl;
    std::string videoBytes;
    std::string error;
};

// A loopback server of bad answers: /missing.mp4 is a 404, /page.mp4 is HTML sent as MP4,
// /stall.mp4 sends the first third of a real video and then nothing until it is closed.
class BadVideoServer {
public:
    explicit BadVideoServer(std::string video) : bytes(std::move(video)) {
        server.Get("/page.mp4", [](const httplib::Request&, httplib::Response& response) {
            std::string page;
            // 200 lines of 38 bytes make 7600 bytes of HTML under a video type, so only the
            // content can show that this is no video.
            for (int i = 0; i < 200; ++i) {
                page += "<html><body>Not a video</body></html>\n";
            }
            response.set_content(page, "video/mp4");
        });
        server.Get("/stall.mp4", [this](const httplib::Request&, httplib::Response& response) {
            // Announces the full size although only a third will come, so the player keeps
            // expecting more and buffers instead of ending.
            response.set_content_provider(
                bytes.size(), "video/mp4",
                [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    // With 900 bytes the cut is at 300: a call for 600 bytes at offset 200 writes
                    // min(600, 100) = 100, and the next one, at offset 300, waits. A request
                    // starting past the cut gets no data.
                    const std::size_t cut = bytes.size() / 3;
                    if (offset < cut) {
                        sink.write(bytes.data() + offset, std::min(length, cut - offset));
                        return true;
                    }
                    // Nothing more until the player hangs up or the server closes.
                    std::unique_lock lock(mutex);
                    // The wait releases the mutex, so the destructor can set closing. It wakes
                    // every 50 ms because a player hanging up notifies nobody and has to be
                    // noticed through is_writable.
                    while (!closing && sink.is_writable()) {
                        closed.wait_for(lock, std::chrono::milliseconds(50));
                    }
                    return false;
                });
        });
        // Binding here makes the port known before the constructor returns; listening blocks, so
        // it gets its own thread.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // One answer, so the server's worker threads are all up before a test counts threads.
        httplib::Client(Url("")).Get("/page.mp4");
    }

    ~BadVideoServer() {
        {
            std::lock_guard lock(mutex);
            // Set before stopping the server, because a handler still waiting in the stalled
            // stream would keep the listening thread from finishing and the join below would hang.
            closing = true;
        }
        closed.notify_all();
        server.stop();
        thread.join();
    }

    // The path must bring its own leading slash; an empty one gives the bare origin, as the
    // constructor's warm-up client needs.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    std::string bytes;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable closed;
    // Guarded by mutex, since the destructor writes it while handlers read it on server threads.
    bool closing = false;
};

// HTTPS on loopback with a certificate nobody signed (made by the openssl tool), serving a
// real video: a player that checks certificates must refuse it.
class SelfSignedVideoServer {
public:
    explicit SelfSignedVideoServer(std::string video) : bytes(std::move(video)) {
        // An array and not a literal pointer, because mkdtemp writes the folder's real name over
        // the X's.
        char pattern[] = "/tmp/medlearn-video-tls-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            return;
        }
        dir = pattern;
        const std::string cert = (dir / "cert.pem").string();
        const std::string key = (dir / "key.pem").string();
        // Leaving the key unencrypted and giving the subject here keeps openssl from asking
        // questions. If the tool is missing or fails, server stays null and Running is false.
        if (!Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                  "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1"})) {
            return;
        }
        server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        if (!server->is_valid()) {
            // Dropping a server that could not load its certificate makes Running false and tells
            // the destructor that no thread was started.
            server.reset();
            return;
        }
        server->Get("/video.mp4", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(bytes, "video/mp4");
        });
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
    }

    ~SelfSignedVideoServer() {
        // The thread exists only if the server does, and joining a thread that never started would
        // throw.
        if (server) {
            server->stop();
            thread.join();
        }
        // The overload with an error code keeps a failed clean-up from throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    bool Running() const { return server != nullptr && port > 0; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/video.mp4"; }

private:
    // Takes its arguments by value because argv needs writable strings; the pointers stay valid
    // since args is not changed afterwards.
    static bool Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // posix_spawnp returns an error number instead of setting errno. The chain stops there if
        // nothing was started, so waitpid never sees the -1, and only a normal exit with status 0
        // counts as success.
        return rc == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    std::string bytes;
    std::filesystem::path dir;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
};
