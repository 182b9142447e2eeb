#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "Call.h"
#include "FaultScript.h"
#include "Reply.h"
#include "RequestLog.h"

// Registers routes on the HTTP server and gives each the same frame: the request log, the
// scripted faults, the body bound and the server's lock.
class Router {
public:
    enum class Access {
        Api,     // logged, scriptable, body bound, under the lock
        Upload,  // as Api, with the upload bound instead of the body bound
        Files,   // logged, scriptable, without the lock
        Admin,   // loopback only, not logged, under the lock
    };
    using Handler = std::function<Reply(const Call&)>;

    Router(httplib::Server& http, std::mutex& lock, FaultScript& faults, RequestLog& log,
           std::size_t bodyLimitBytes);

    void Add(const std::string& method, const std::string& pattern, Access access, Handler handler);
    // Fills the problem body of refusals made by the HTTP layer itself (404, 413, ...).
    void InstallErrorHandler();

    void SetBaseUrl(std::string url) { baseUrl = std::move(url); }
    std::string BaseUrlFor(const httplib::Request& request) const;

    static bool IsLoopback(const std::string& address);

private:
    void Serve(Access access, const Handler& handler, const httplib::Request& request,
               httplib::Response& response);
    // The refusal of a body too large or nested too deeply for any route to read.
    std::optional<Reply> RefuseBody(Access access, const httplib::Request& request) const;
    static void Write(const Reply& reply, httplib::Response& response);
    // Only files are served in byte ranges; every other answer goes whole.
    static void IgnoreRanges(const httplib::Request& request);
    // Announces the whole body but sends only its first `keep` bytes, then (after `stallMs`)
    // closes the connection: what a peer that dies mid-answer delivers.
    static void WriteCut(const Reply& reply, std::size_t keep, int stallMs,
                         httplib::Response& response);
    // Closes the connection the request came on, so the client receives nothing at all.
    static void DropConnection(const httplib::Request& request);

    httplib::Server& http;
    std::mutex& lock;
    FaultScript& faults;
    RequestLog& log;
    std::size_t bodyLimitBytes;
    std::string baseUrl;
    bool wildcardHost = false;
};
