#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/net/HttpTimeouts.h"

// libcurl's handle types, kept opaque so users of the client need no curl headers.
typedef void CURL;
typedef void CURLM;

namespace platform {

// The one libcurl multi handle of the process: every WebRequest is a transfer on it, so
// connections, TLS sessions and DNS answers are reused between requests. It never blocks
// the frame: Poll() advances whatever the sockets allow and reports finished transfers.
class HttpClient {
public:
    // libcurl's own low-speed guard, a second line behind Poll's stall check: it averages over
    // several seconds, so bytes sent at the start keep a silent answer alive well past the limit.
    static constexpr long kStallBytesPerSecond = 1;
    static constexpr long kMaxHostConnections = 6;
    static constexpr long kMaxTotalConnections = 24;
    static constexpr long kMaxRedirects = 8;

    static HttpClient& Instance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Once a frame (NetSystem installs it on FrameStage::Poll). Also ends, as timed out, every
    // connected transfer that has moved no byte either way for the stall time-out.
    void Poll();
    // Sleeps until a socket of a running transfer is ready or `milliseconds` pass; for loops
    // that have nothing else to do (tests, an idle frame loop).
    void Wait(int milliseconds);
    // The time-outs every transfer started from now on gets. A value that is not a positive
    // number keeps the one in force (logged); one above HttpTimeouts::kMaxSeconds is capped.
    void SetTimeouts(const HttpTimeouts& value);
    const HttpTimeouts& Timeouts() const { return timeouts; }
    // The same in the units libcurl takes.
    long ConnectTimeoutMs() const;
    long StallSeconds() const;
    // Curl's result code for a transfer Poll ended because it stalled.
    static int StalledCode();

    // Transfers added and not finished yet.
    std::size_t InFlight() const { return transfers.size(); }

    // Loads libcurl and makes the multi handle, once: on the first request, not at start-up.
    // False when that failed (logged once); every transfer then fails to start.
    bool Start();

    // Used by WebRequest. `onDone` receives curl's result code once the transfer ends; it is
    // not called for a transfer removed before that.
    bool Add(CURL* easy, std::function<void(int curlCode)> onDone);
    void Remove(CURL* easy);

private:
    struct Transfer {
        std::function<void(int)> onDone;
        double stallSeconds = 0;
        // Bytes sent and received so far, and when that count last changed (steady seconds).
        long long moved = -1;
        double lastActivity = 0;
    };

    HttpClient();
    // Transfers connected and silent for their stall time-out.
    std::vector<CURL*> StalledTransfers(double now);
    void Finish(CURL* easy, int code);

    CURLM* multi = nullptr;
    bool startTried = false;
    bool globalStarted = false;
    HttpTimeouts timeouts;
    std::unordered_map<CURL*, Transfer> transfers;
};

}  // namespace platform
