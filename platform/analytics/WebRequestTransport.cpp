/*
 * Posts one JSON body at a time, with `request` as the whole state: Start sets it, Poll drops it
 * once the answer is read, and null means nothing is in flight. Wait repeats Poll while driving
 * the HTTP client itself.
 */
#include "platform/analytics/WebRequestTransport.h"

#include <algorithm>
#include <chrono>

#include "platform/net/HttpClient.h"
#include "platform/net/WebRequest.h"

namespace platform {

WebRequestTransport::WebRequestTransport() = default;
// Defined here because the header only declares WebRequest, and deleting it through unique_ptr
// needs the complete type.
WebRequestTransport::~WebRequestTransport() = default;

void WebRequestTransport::Start(const std::string& url, const std::string& body) {
    request = std::make_unique<WebRequest>(url, "POST");
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetBody(body);
    // Nobody awaits it: Poll looks at the request once a frame instead.
    request->Send();
}

std::optional<long> WebRequestTransport::Poll() {
    if (!request || !request->IsDone()) {
        return std::nullopt;
    }
    long code = request->ResponseCode();
    if (request->Result() == RequestResult::ConnectionError) {
        // Whatever code a failed connection holds, the caller sees 0, meaning no answer.
        code = 0;
    }
    // An outcome is handed out once; the next Poll gives nullopt.
    request.reset();
    return code;
}

std::optional<long> WebRequestTransport::Wait(double seconds) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(std::max(0.0, seconds)));
    HttpClient& client = HttpClient::Instance();
    while (request) {
        client.Poll();
        if (std::optional<long> code = Poll()) {
            return code;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        // Waits in slices of at most 50 ms, so the request and the deadline are looked at again in
        // between.
        client.Wait(static_cast<int>(std::min<long long>(left.count(), 50)));
    }
    return std::nullopt;
}

void WebRequestTransport::Cancel() {
    request.reset();
}

}  // namespace platform
