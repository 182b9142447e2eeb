/*
 * One thread accepts connections and hands each to a worker thread of its own, which reads just
 * enough HTTP to find where a request ends. Workers append to a shared list under `lock`, while
 * the test reads copies of it from its own thread. Every wait goes through Readable, which watches
 * `stopping`, so the destructor can end all threads by setting that flag and joining them.
 */
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback server that answers GET on a kept-alive connection and, for any other method,
// reads the whole request and closes the connection without a word: the server that acted
// and then went away. It counts every request it read.
class ClosingHttpServer {
public:
    // The port is left at zero, so the system picks one and getsockname reads it back. The socket
    // is listening before the thread starts, so BaseUrl() can be used as soon as the constructor
    // returns.
    ClosingHttpServer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        acceptor = std::thread([this] { Accept(); });
    }

    ClosingHttpServer(const ClosingHttpServer&) = delete;
    ClosingHttpServer& operator=(const ClosingHttpServer&) = delete;

    // The acceptor is joined first because it alone adds to `workers`; after that the vector can
    // be walked. The listener is closed last, since the acceptor polls it.
    ~ClosingHttpServer() {
        stopping = true;
        acceptor.join();
        for (std::thread& worker : workers) {
            worker.join();
        }
        ::close(listener);
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    // "METHOD /path" of every request read, in order.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }
    // Counts accepted connections, so comparing it with Requests() shows whether a client reused
    // one.
    int Connections() const { return connections; }

private:
    // Waits for `fd` to be readable in short steps, so shutdown is never held up.
    bool Readable(int fd) const {
        while (!stopping) {
            pollfd entry{fd, POLLIN, 0};
            // Wakes every 20 ms to look at `stopping`. A hang-up also counts as readable, and the
            // recv that follows then reports it.
            if (::poll(&entry, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }

    void Accept() {
        while (Readable(listener)) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection >= 0) {
                ++connections;
                workers.emplace_back([this, connection] { Serve(connection); });
            }
        }
    }

    // `buffer` outlives a single request, so bytes that arrived early are kept for the next one on
    // the same connection.
    void Serve(int connection) {
        std::string buffer;
        char chunk[4096];
        while (true) {
            std::size_t headerEnd = buffer.find("\r\n\r\n");
            while (headerEnd == std::string::npos) {
                if (!Readable(connection)) {
                    ::close(connection);
                    return;
                }
                const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
                if (n <= 0) {
                    ::close(connection);
                    return;
                }
                buffer.append(chunk, static_cast<std::size_t>(n));
                headerEnd = buffer.find("\r\n\r\n");
            }
            const std::string head = buffer.substr(0, headerEnd);
            std::size_t bodyLength = 0;
            // The label is 16 characters long, and the number starts right after it. Without the
            // header the body counts as empty.
            if (const std::size_t at = head.find("Content-Length: "); at != std::string::npos) {
                bodyLength = std::strtoul(head.c_str() + at + 16, nullptr, 10);
            }
            // The 4 is the blank line after the headers: with headerEnd 50 and a length of 10, it
            // reads until 64 bytes are there.
            while (buffer.size() < headerEnd + 4 + bodyLength && Readable(connection)) {
                const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
                if (n <= 0) {
                    break;
                }
                buffer.append(chunk, static_cast<std::size_t>(n));
            }
            // Cuts at the second space: "POST /pay HTTP/1.1" becomes "POST /pay".
            const std::string requestLine = head.substr(0, head.find(' ', head.find(' ') + 1));
            buffer.erase(0, std::min(buffer.size(), headerEnd + 4 + bodyLength));
            {
                // Recorded before the answer or the close, so a client that has seen either will
                // find its request in the list.
                std::lock_guard<std::mutex> guard(lock);
                received.push_back(requestLine);
            }
            if (requestLine.rfind("GET ", 0) != 0) {
                ::close(connection);
                return;
            }
            static const char kAnswer[] =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
            ::send(connection, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        }
    }

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> connections{0};
    std::thread acceptor;
    std::vector<std::thread> workers;
    mutable std::mutex lock;
    std::vector<std::string> received;
};
