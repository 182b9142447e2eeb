#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A loopback HTTP server for tests: answers each path with a scripted reply and records
// every request it received. Listens on 127.0.0.1 on a port the system picks.
class ScriptedHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body = "{}";
        std::string contentType = "application/json";
        std::vector<std::pair<std::string, std::string>> headers;
        // Waits this long before answering (for requests abandoned in flight).
        double delaySeconds = 0;
        // Off by default: a connection held open by the client would keep the server's
        // worker, and so its shutdown, waiting for the keep-alive time-out.
        bool keepAlive = false;
        // The whole length is announced but the connection closes after this many bytes of
        // the body (a transfer cut short); none: the whole body.
        std::optional<std::size_t> cutAfter;
    };

    struct FilePart {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };

    struct Received {
        std::string method;
        std::string path;    // without the query
        std::string target;  // path and query exactly as sent
        std::string body;
        std::multimap<std::string, std::string> params;
        httplib::Headers headers;
        std::vector<FilePart> parts;  // multipart parts in the order sent
        int remotePort = 0;

        std::string Header(const std::string& name) const {
            const auto it = headers.find(name);
            return it == headers.end() ? std::string("<missing>") : it->second;
        }
        bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
    };

    // On a port the system picks, or on `fixedPort` (a port a test first found closed).
    explicit ScriptedHttpServer(int fixedPort = 0) {
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response, request.body, {});
        });
        // Bodies are read through the content reader, which keeps multipart parts in the order
        // they were sent.
        const auto reading = [this](const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& reader) {
            std::string body;
            std::vector<FilePart> parts;
            if (request.is_multipart_form_data()) {
                reader(
                    [&](const httplib::MultipartFormData& file) {
                        parts.push_back({file.name, file.filename, file.content_type, {}});
                        return true;
                    },
                    [&](const char* data, std::size_t length) {
                        parts.back().content.append(data, length);
                        return true;
                    });
            } else {
                reader([&](const char* data, std::size_t length) {
                    body.append(data, length);
                    return true;
                });
            }
            Handle(request, response, body, std::move(parts));
        };
        server.Post(".*", reading);
        server.Put(".*", reading);
        server.Delete(".*", reading);
        server.Patch(".*", reading);
        server.set_keep_alive_timeout(1);
        if (fixedPort != 0) {
            port = server.bind_to_port("127.0.0.1", fixedPort) ? fixedPort : -1;
        } else {
            port = server.bind_to_any_port("127.0.0.1");
        }
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only ends a server that is already listening.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    ~ScriptedHttpServer() {
        server.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }

    // A loopback port that nothing listens on (until a server is started on it).
    static int UnusedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    int Port() const { return port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    // The reply for requests whose path (without the query) is `path`.
    void Script(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> guard(lock);
        scripted[path] = std::move(reply);
    }
    // The reply for every path without a script of its own.
    void SetDefault(Reply reply) {
        std::lock_guard<std::mutex> guard(lock);
        fallback = std::move(reply);
    }

    std::vector<Received> Requests() const {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }
    std::size_t Count() const {
        std::lock_guard<std::mutex> guard(lock);
        return received.size();
    }
    Received Last() const {
        std::lock_guard<std::mutex> guard(lock);
        return received.empty() ? Received{} : received.back();
    }

private:
    void Handle(const httplib::Request& request, httplib::Response& response,
                const std::string& body, std::vector<FilePart> parts) {
        Received record;
        record.method = request.method;
        record.path = request.path;
        record.target = request.target;
        record.body = body;
        record.parts = std::move(parts);
        record.headers = request.headers;
        record.remotePort = request.remote_port;
        for (const auto& [key, value] : request.params) {
            record.params.emplace(key, value);
        }
        Reply reply;
        {
            std::lock_guard<std::mutex> guard(lock);
            received.push_back(std::move(record));
            const auto it = scripted.find(request.path);
            reply = it != scripted.end() ? it->second : fallback;
        }
        if (reply.delaySeconds > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(reply.delaySeconds));
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name, value);
        }
        if (!reply.keepAlive) {
            response.set_header("Connection", "close");
        }
        if (reply.cutAfter) {
            auto body = std::make_shared<std::string>(reply.body);
            const std::size_t keep = std::min(*reply.cutAfter, body->size());
            response.set_content_provider(
                body->size(), reply.contentType,
                [body, keep](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    return offset < keep &&
                           sink.write(body->data() + offset, std::min(length, keep - offset));
                });
            return;
        }
        response.set_content(reply.body, reply.contentType);
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex lock;
    std::map<std::string, Reply> scripted;
    Reply fallback;
    std::vector<Received> received;
};
