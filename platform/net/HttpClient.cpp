/*
 * Runs transfers on one libcurl multi handle, which the first Start or Add creates. Add registers
 * an easy handle with the multi and keeps its callback in a map under the same handle. Poll drives
 * the sockets, gathers completed and stalled transfers and passes them to Finish, which
 * unregisters each before calling back. The map and the multi must list the same handles, so code
 * that changes one changes the other. Nothing here locks, so the calls belong on one thread.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/CurlLibrary.h"

namespace platform {

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() = default;

bool HttpClient::Start() {
    // A failed first attempt is remembered as well: later calls return false at once, without
    // loading or logging again.
    if (startTried) {
        return multi != nullptr;
    }
    startTried = true;
    const CurlLibrary& curl = CurlLibrary::Get();
    if (!curl.Loaded()) {
        Log::Error("The HTTP client could not be created: " + curl.Error());
        return false;
    }
    // Kept apart from multi so that the destructor balances a successful global init even when
    // making the multi handle fails.
    globalStarted = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    multi = curl_multi_init();
    if (multi == nullptr) {
        Log::Error("The HTTP client could not be created");
        return false;
    }
    // A few parallel connections per host (the picture queue downloads several at once);
    // the rest wait in curl's queue instead of opening ever more sockets.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxTotalConnections);
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kMaxTotalConnections);
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    return true;
}

// Easy handles must leave the multi before it is cleaned up, and the global clean-up comes last.
// Callbacks of transfers still in flight are destroyed without being called.
HttpClient::~HttpClient() {
    if (multi != nullptr) {
        for (const auto& [easy, transfer] : transfers) {
            curl_multi_remove_handle(multi, easy);
        }
        transfers.clear();
        curl_multi_cleanup(multi);
        multi = nullptr;
    }
    if (globalStarted) {
        curl_global_cleanup();
    }
}

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The setting if it is usable, else the value in force.
double Checked(double value, double current, const char* what) {
    // The finite test also catches NaN, which would pass the comparison with zero. A value of 5000
    // comes back as 3600, while 0 or infinity leaves the current one.
    if (!std::isfinite(value) || value <= 0) {
        Log::Warning(std::string("The HTTP ") + what + " time-out must be a positive number of " +
                     "seconds; keeping " + std::to_string(current));
        return current;
    }
    return std::min(value, HttpTimeouts::kMaxSeconds);
}

}  // namespace

// Transfers already added keep the stall limit that Add copied into them.
void HttpClient::SetTimeouts(const HttpTimeouts& value) {
    timeouts.connectSeconds = Checked(value.connectSeconds, timeouts.connectSeconds, "connect");
    timeouts.stallSeconds = Checked(value.stallSeconds, timeouts.stallSeconds, "stall");
}

long HttpClient::ConnectTimeoutMs() const {
    // Rounding could give 0 for a tiny setting, which libcurl takes as its own default time-out;
    // 0.0004 s therefore becomes 1 ms.
    return std::max(1L, std::lround(timeouts.connectSeconds * 1000));
}

int HttpClient::StalledCode() {
    return CURLE_OPERATION_TIMEDOUT;
}

long HttpClient::StallSeconds() const {
    // libcurl measures the speed in whole seconds.
    return std::max(1L, static_cast<long>(std::ceil(timeouts.stallSeconds)));
}

// On false nothing was recorded and onDone will not be called.
bool HttpClient::Add(CURL* easy, std::function<void(int)> onDone) {
    if (!Start() || easy == nullptr) {
        return false;
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        return false;
    }
    Transfer& transfer = transfers[easy];
    transfer.onDone = std::move(onDone);
    transfer.stallSeconds = static_cast<double>(StallSeconds());
    transfer.lastActivity = SteadySeconds();
    return true;
}

void HttpClient::Remove(CURL* easy) {
    const auto it = transfers.find(easy);
    if (it == transfers.end()) {
        return;
    }
    curl_multi_remove_handle(multi, easy);
    transfers.erase(it);
}

void HttpClient::Poll() {
    if (multi == nullptr || transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(multi, &running);

    // Collect first, report after: a completion may add or remove other transfers.
    std::vector<std::pair<CURL*, int>> finished;
    int queued = 0;
    // The message belongs to libcurl and may not outlive the removal of its handle, so the handle
    // and result are copied out.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            finished.emplace_back(message->easy_handle, static_cast<int>(message->data.result));
        }
    }
    // A transfer that is done may be listed here a second time; Finish ignores the repeat because
    // the first call has erased it.
    for (CURL* easy : StalledTransfers(SteadySeconds())) {
        finished.emplace_back(easy, StalledCode());
    }
    for (const auto& [easy, code] : finished) {
        Finish(easy, code);
    }
}

std::vector<CURL*> HttpClient::StalledTransfers(double now) {
    std::vector<CURL*> stalled;
    for (auto& [easy, transfer] : transfers) {
        curl_off_t ready = 0;
        curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &ready);
        curl_off_t received = 0;
        curl_off_t sent = 0;
        long headers = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headers);
        const long long moved = static_cast<long long>(received) + sent + headers;
        // Until connected the connect time-out is the one that counts.
        if (ready == 0 || moved != transfer.moved) {
            // The count starts at -1, so the first check always lands here. With a 30 s limit, a
            // transfer whose total stays at 500 bytes from second 100 is reported at the first
            // check from second 130 on.
            transfer.moved = moved;
            transfer.lastActivity = now;
        } else if (now - transfer.lastActivity >= transfer.stallSeconds) {
            stalled.push_back(easy);
        }
    }
    return stalled;
}

// Looks the handle up again because an earlier callback in the same Poll may have removed it.
void HttpClient::Finish(CURL* easy, int code) {
    const auto it = transfers.find(easy);
    if (it == transfers.end()) {
        return;
    }
    // The callback is moved out and the transfer fully unregistered first, so onDone may add or
    // remove transfers, this handle included, without touching a live map entry.
    std::function<void(int)> onDone = std::move(it->second.onDone);
    transfers.erase(it);
    curl_multi_remove_handle(multi, easy);
    if (onDone) {
        onDone(code);
    }
}

// Returns without sleeping when nothing is in flight.
void HttpClient::Wait(int milliseconds) {
    if (multi == nullptr || transfers.empty()) {
        return;
    }
    int ready = 0;
    curl_multi_poll(multi, nullptr, 0, milliseconds, &ready);
}

}  // namespace platform
