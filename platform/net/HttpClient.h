#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>

// libcurl's handle types, kept opaque so users of the client need no curl headers.
typedef void CURL;
typedef void CURLM;

namespace platform {

// The one libcurl multi handle of the process: every WebRequest is a transfer on it, so
// connections, TLS sessions and DNS answers are reused between requests. It never blocks
// the frame: Poll() advances whatever the sockets allow and reports finished transfers.
class HttpClient {
public:
    // Limits every transfer gets (WebRequest applies them).
    static constexpr long kConnectTimeoutMs = 10000;
    // A transfer slower than kStallBytesPerSecond for kStallSeconds is abandoned.
    static constexpr long kStallBytesPerSecond = 1;
    static constexpr long kStallSeconds = 30;
    static constexpr long kMaxHostConnections = 6;
    static constexpr long kMaxTotalConnections = 24;
    static constexpr long kMaxRedirects = 8;

    static HttpClient& Instance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Once a frame (NetSystem installs it on FrameStage::Poll).
    void Poll();
    // Sleeps until a socket of a running transfer is ready or `milliseconds` pass; for loops
    // that have nothing else to do (tests, an idle frame loop).
    void Wait(int milliseconds);
    // Transfers added and not finished yet.
    std::size_t InFlight() const { return transfers.size(); }

    // Used by WebRequest. `onDone` receives curl's result code once the transfer ends; it is
    // not called for a transfer removed before that.
    bool Add(CURL* easy, std::function<void(int curlCode)> onDone);
    void Remove(CURL* easy);

private:
    HttpClient();

    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::function<void(int)>> transfers;
};

}  // namespace platform
