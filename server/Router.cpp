/*
 * Wraps each route handler in a common frame and writes its Reply to the HTTP response. Add()
 * registers a closure that calls Serve(), which logs the request, takes a scripted fault, checks
 * the body, runs the handler and picks Write() or WriteCut(); admin routes take a shorter path
 * without log or faults. Requests that the HTTP layer refuses before any route are answered by the
 * error handler instead. The log, the faults and the handlers other than those for files share one
 * non-recursive mutex, so a handler must not lock it again.
 */
#include "Router.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "ErrorBody.h"

namespace {

// Gives the port in host byte order, or -1 for other families such as Unix sockets, a value no
// real port has.
int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

bool IsHostHeaderSafe(const std::string& host) {
    if (host.empty() || host.size() > 255) {
        return false;
    }
    // Limits the name to characters found in host names, ports and bracketed IPv6 addresses,
    // because it is pasted into the absolute URLs of answers. A slash, space or quote rejects the
    // whole header.
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

Router::Router(httplib::Server& http, std::mutex& lock, FaultScript& faults, RequestLog& log,
               std::size_t bodyLimitBytes)
    : http(http), lock(lock), faults(faults), log(log), bodyLimitBytes(bodyLimitBytes) {}

bool Router::IsLoopback(const std::string& address) {
    // Expects a numeric address, not a host name. The last form is how an IPv4 loopback client
    // appears on an IPv6 socket.
    return address.rfind("127.", 0) == 0 || address == "::1" ||
           address.rfind("::ffff:127.", 0) == 0;
}

std::string Router::BaseUrlFor(const httplib::Request& request) const {
    // Listening on every address: answer with the name the client reached us by.
    if (baseUrl.find("://0.0.0.0:") != std::string::npos ||
        baseUrl.find("://[::]:") != std::string::npos) {
        // A wildcard address is of no use to a client as a link target, so a Host of "box:8080"
        // yields URLs on box:8080. With a missing or rejected Host, the configured base URL is
        // used after all.
        std::string host = request.get_header_value("Host");
        if (IsHostHeaderSafe(host)) {
            return "http://" + host;
        }
    }
    return baseUrl;
}

void Router::Add(const std::string& method, const std::string& pattern, Access access,
                 Handler handler) {
    // The closure keeps `this` and its own handler, so the router must live as long as the HTTP
    // server can call its routes.
    auto wrapped = [this, access, handler = std::move(handler)](const httplib::Request& request,
                                                                httplib::Response& response) {
        Serve(access, handler, request, response);
    };
    if (method == "GET") {
        http.Get(pattern, wrapped);
    } else if (method == "POST") {
        http.Post(pattern, wrapped);
    } else if (method == "PUT") {
        http.Put(pattern, wrapped);
    } else if (method == "PATCH") {
        http.Patch(pattern, wrapped);
    } else if (method == "DELETE") {
        http.Delete(pattern, wrapped);
    }
}

void Router::InstallErrorHandler() {
    httplib::Server::HandlerWithResponse handler = [this](const httplib::Request& request,
                                                          httplib::Response& response) {
        // Our own answers always carry a content type; only the HTTP layer's own refusals
        // arrive here without one.
        if (!response.body.empty() || response.has_header("Content-Type")) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        // Requests that reached Serve() were logged there and carry a content type, so they do not
        // get this far and are not logged twice. Admin paths stay out of the log here too.
        if (request.path.rfind("/__admin/", 0) != 0) {
            std::lock_guard guard(lock);
            log.Record(request);
        }
        ErrorBody error;
        error.status = response.status;
        IgnoreRanges(request);
        Write(error.ToReply(request.path), response);
        return httplib::Server::HandlerResponse::Handled;
    };
    http.set_error_handler(handler);
}

std::optional<Reply> Router::RefuseBody(Access access, const httplib::Request& request) const {
    // The size is checked first, so the nesting scan runs only on bounded text. A body of exactly
    // bodyLimitBytes still passes.
    if (access != Access::Upload && request.body.size() > bodyLimitBytes) {
        return ErrorBody{413, "Request body too large", "", "toolarge", "", {}}.ToReply(
            request.path);
    }
    // Uploads and multipart bodies are not JSON documents, so their nesting is not measured.
    if (access == Access::Upload ||
        request.get_header_value("Content-Type").rfind("multipart/", 0) == 0) {
        return std::nullopt;
    }
    if (JsonText::NestingDepth(request.body) > JsonText::kMaxDepth) {
        return ErrorBody{
            400, "JSON nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels",
            "",  "toodeep",
            "",  {}}
            .ToReply(request.path);
    }
    return std::nullopt;
}

void Router::Serve(Access access, const Handler& handler, const httplib::Request& request,
                   httplib::Response& response) {
    Call call{request, BaseUrlFor(request)};
    if (access == Access::Admin) {
        // Admin calls are checked and answered before any fault is taken, so a scripted fault
        // cannot block the call that clears it.
        if (!IsLoopback(request.remote_addr)) {
            IgnoreRanges(request);
            Write(ErrorBody{403, "Admin API answers loopback only", "", "loopbackonly", "", {}}
                      .ToReply(request.path),
                  response);
            return;
        }
        IgnoreRanges(request);
        if (auto refusal = RefuseBody(access, request)) {
            Write(*refusal, response);
            return;
        }
        std::lock_guard guard(lock);
        Write(handler(call), response);
        return;
    }

    std::optional<Fault> fault;
    {
        // The lock covers only logging and taking the fault. It is released before the sleep
        // below, so a delayed request does not hold up the others.
        std::lock_guard guard(lock);
        log.Record(request);
        fault = faults.Take(request.method, request.path, request.target);
    }
    if (fault) {
        if (fault->delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        }
        // A drop wins over a scripted status or truncation, but comes after the delay.
        if (fault->drop) {
            IgnoreRanges(request);
            DropConnection(request);
            // Nobody receives this answer. Its content type makes the error handler leave it
            // alone, which would otherwise log the request again.
            response.status = 500;
            response.set_content("", "text/plain");
            return;
        }
    }
    Reply reply;
    // A scripted status replaces the handler, so the route has no effect on stored data. A fault
    // with only a delay or a cut still lets the handler run.
    if (fault && fault->status) {
        reply = Reply{*fault->status, fault->body, fault->contentType, {}};
    } else if (auto refusal = RefuseBody(access, request)) {
        reply = *refusal;
    } else if (access == Access::Files) {
        // Runs without the lock, so a long file read does not stall other routes; such a handler
        // must not touch state the lock guards.
        reply = handler(call);
    } else {
        std::lock_guard guard(lock);
        reply = handler(call);
    }
    // Ranges survive only when a file handler answers 206. A 404 or a full 200 from the same route
    // goes whole.
    if (access != Access::Files || reply.status != 206) {
        IgnoreRanges(request);
    }
    if (fault && fault->truncateAt) {
        WriteCut(reply, *fault->truncateAt, fault->stallMs, response);
        return;
    }
    Write(reply, response);
}

void Router::IgnoreRanges(const httplib::Request& request) {
    // The HTTP layer cuts every answer to a Range header, an error's problem body included.
    // The request is the HTTP layer's own non-const object, handed to routes as const.
    const_cast<httplib::Request&>(request).ranges.clear();
}

void Router::Write(const Reply& reply, httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name.c_str(), value);
    }
    response.set_content(reply.body, reply.contentType.c_str());
}

void Router::WriteCut(const Reply& reply, std::size_t keep, int stallMs,
                      httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name.c_str(), value);
    }
    // The provider runs after Serve() has returned and its Reply is gone, so it shares ownership
    // of a copy of the body.
    auto body = std::make_shared<std::string>(reply.body);
    // A cut beyond the end sends the whole body: keep 500 on a 120-byte body becomes 120.
    keep = std::min(keep, body->size());
    // The length announced is the whole body's; the connection closes after `keep` bytes.
    response.set_content_provider(
        body->size(), reply.contentType.c_str(),
        [body, keep, stallMs](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // With 1000 bytes and keep 300, the first call writes 300; the next, at offset 300,
            // stalls and returns false, which makes the library close the connection. The stall
            // happens outside the server's lock.
            if (offset < keep) {
                return sink.write(body->data() + offset, std::min(length, keep - offset));
            }
            if (stallMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
            }
            return false;
        });
}

void Router::DropConnection(const httplib::Request& request) {
    // The HTTP library does not hand its socket to handlers; find it by its two ports.
    rlimit limit{};
    // Descriptors are numbered below the process limit; the cap keeps the scan short when that
    // limit is huge or unlimited.
    int highest = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536
                      ? static_cast<int>(limit.rlim_cur)
                      : 65536;
    for (int fd = 0; fd < highest; ++fd) {
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Fails for descriptors that are not sockets and for the listening socket, which has no
        // peer, so these are passed over.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
            continue;
        }
        if (PortOf(local) == request.local_port && PortOf(peer) == request.remote_port) {
            // Shuts the connection down without closing the descriptor: the HTTP library still
            // owns it and closes it itself. A second close could hit an unrelated file that had
            // been given the same number.
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}
