/*
 * Turns usage events into JSON bodies, stores them in the queue and posts them to the collector in
 * batches. Until Configure has opened the queue file the bodies wait in memory; Update then drives
 * the sending, first collecting the answer to the batch in flight and then deciding whether
 * another is due. The ids in inFlight join the two halves: StartBatch fills the list, and
 * FinishBatch either removes those rows or leaves them for a later try. A non-empty list means a
 * request is running, so code that abandons the request must clear the list too.
 */
#include "platform/analytics/AnalyticsService.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/analytics/WebRequestTransport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/text/Json.h"

namespace platform {

namespace {

// UTC with milliseconds, e.g. 2024-05-01T09:30:00.125Z.
std::string IsoTimeNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder after whole seconds: 1714555800125 ms since the epoch leaves 125.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    // strftime returns the length without the terminator, so the milliseconds overwrite that
    // terminator; 5 ms is padded to ".005Z".
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis.count()));
    return buffer;
}

// The application facts are read when the event happens, not when it is sent, so an event made
// offline still says so when it is delivered later. A repeated key keeps its last value.
std::string EventBody(const std::string& name, const AnalyticsParams& params) {
    nlohmann::ordered_json paramsJson = nlohmann::ordered_json::object();
    for (const auto& param : params) {
        if (const auto* text = std::get_if<std::string>(&param.value)) {
            paramsJson[param.key] = *text;
        } else {
            paramsJson[param.key] = std::get<std::int64_t>(param.value);
        }
    }
    nlohmann::ordered_json event;
    event["name"] = name;
    event["params"] = std::move(paramsJson);
    event["time"] = IsoTimeNow();
    event["app"] = {
        {"version", Application::Version()},
        {"platform", Application::PlatformName(Application::Platform())},
        {"installMode", AnalyticsService::InstallModeText(Application::CurrentInstallMode())},
        {"reachability", AnalyticsService::ReachabilityText(Application::Reachability())},
    };
    return Json::Dump(event);
}

// Real time for Flush's deadline. The `now` values elsewhere come from the engine's clock, and the
// two must not be compared.
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService service;
    return service;
}

AnalyticsService::AnalyticsService() = default;
AnalyticsService::~AnalyticsService() = default;

const char* AnalyticsService::InstallModeText(InstallMode mode) {
    switch (mode) {
        case InstallMode::Editor:
            return "Editor";
        case InstallMode::Store:
            return "Store";
        case InstallMode::DeveloperBuild:
            return "Developer version";
        case InstallMode::Adhoc:
            return "Special distribution";
        case InstallMode::Enterprise:
            return "Corporate distribution";
        case InstallMode::Unknown:
            return "Other";
    }
    return "Other";
}

// A value outside the enumerators reads as WIFI, the same text as LocalNetwork.
const char* AnalyticsService::ReachabilityText(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "Not reachable";
        case NetworkReachability::Mobile:
            return "Mobile internet";
        case NetworkReachability::LocalNetwork:
            return "WIFI";
    }
    return "WIFI";
}

bool AnalyticsService::Configure(const std::string& endpointUrl,
                                 const std::filesystem::path& queueFile, bool isEnabled) {
    // The ids in flight belong to the file that is open now; matched against another file they
    // could remove unrelated rows.
    if (transport && !inFlight.empty()) {
        transport->Cancel();
    }
    inFlight.clear();
    enabled = isEnabled;
    endpoint = endpointUrl;
    if (!enabled) {
        early.clear();
        queue.Close();
        return true;
    }
    // The held events are left alone on failure, so a later successful call can still store them.
    if (!queue.Open(queueFile)) {
        return false;
    }
    // Rows left from earlier runs are already in the file, so pushing these after them keeps the
    // oldest first.
    for (const auto& body : early) {
        queue.Push(body);
    }
    early.clear();
    queue.TrimTo(batching.maxQueued);
    // A transport set beforehand is kept, which lets a caller install its own before configuring.
    if (!transport) {
        transport = DefaultTransport();
    }
    return true;
}

// Rows of an abandoned batch are still in the queue, so they go out again through the new
// transport.
void AnalyticsService::SetTransport(std::unique_ptr<AnalyticsTransport> value) {
    if (transport && !inFlight.empty()) {
        transport->Cancel();
    }
    inFlight.clear();
    transport = std::move(value);
}

void AnalyticsService::SendEvent(const std::string& name) {
    SendEvent(name, {});
}

void AnalyticsService::SendEvent(const std::string& name, const AnalyticsParams& params) {
    if (!enabled) {
        return;
    }
    if (name.empty()) {
        // The collector refuses a batch holding a nameless event, which would stall the queue.
        Log::Warning("Analytics: an event without a name was dropped");
        return;
    }
    Record({name, params});
    std::string body = EventBody(name, params);
    if (queue.IsOpen()) {
        queue.Push(body);
        if (queue.Count() > batching.maxQueued) {
            queue.TrimTo(batching.maxQueued);
        }
    } else {
        early.push_back(std::move(body));
        // Each call adds one body, so dropping the oldest one holds the limit; with maxQueued 0
        // the new body itself goes.
        if (early.size() > batching.maxQueued) {
            early.erase(early.begin());
        }
    }
}

void AnalyticsService::Record(const AnalyticsEvent& event) {
    // Without this return, a limit of 0 would make the erase below reach one past the end.
    if (batching.maxRecorded == 0) {
        return;
    }
    if (recorded.size() >= batching.maxRecorded) {
        // Makes room for one more, even after the limit was lowered: 50 recorded with a limit of
        // 10 erases 41, and the push brings the 9 left to 10.
        recorded.erase(recorded.begin(),
                       recorded.begin() +
                           static_cast<std::ptrdiff_t>(recorded.size() - batching.maxRecorded + 1));
    }
    recorded.push_back(event);
}

// Includes the batch in flight, whose rows stay in the queue until it is answered.
std::size_t AnalyticsService::QueuedCount() const {
    return queue.Count() + early.size();
}

void AnalyticsService::AttachTo(Engine& engine) {
    auto token = std::make_shared<int>(0);
    // From the end of this call the member is the token's sole owner, so replacing it, Reset or
    // the service's destruction silences the callback before it touches `this`.
    attachment = token;
    // A new engine's clock starts again from zero; times taken from the old one mean nothing.
    waitingSince.reset();
    // The backoff length itself is kept: a failure under the new engine doubles the last wait.
    nextAttemptAt = 0;
    std::weak_ptr<int> alive = token;
    engine.AddStage(FrameStage::Poll, [this, alive, &engine] {
        if (!alive.expired()) {
            Update(engine.GetClock().Now());
        }
    });
}

void AnalyticsService::Update(double now) {
    lastNow = now;
    if (!inFlight.empty()) {
        // With no transport the batch counts as unanswered (0) and goes back to waiting.
        std::optional<long> code = transport ? transport->Poll() : std::optional<long>(0);
        if (!code) {
            return;
        }
        FinishBatch(*code, now);
    }
    if (!enabled || endpoint.empty() || !transport || queue.Count() == 0) {
        // Time spent with nothing to send, or nowhere to send it, must not count towards the
        // interval.
        waitingSince.reset();
        return;
    }
    if (!waitingSince) {
        waitingSince = now;
    }
    // After a failure the backoff holds back even a queue that has reached the threshold.
    if (now < nextAttemptAt) {
        return;
    }
    // With a threshold of 20 and an interval of 30 s, 20 events go at once, while 3 events go 30 s
    // after waitingSince.
    bool due =
        queue.Count() >= batching.sendThreshold || now - *waitingSince >= batching.intervalSeconds;
    if (due) {
        StartBatch(now);
    }
}

// Needs a transport and an empty inFlight. The stored bodies are joined as text, giving
// {"events":[a,b]}.
void AnalyticsService::StartBatch(double now) {
    std::vector<AnalyticsQueue::Entry> entries = queue.Oldest(batching.maxBatch);
    std::string body = "{\"events\":[";
    std::vector<std::int64_t> broken;
    bool first = true;
    for (const auto& entry : entries) {
        // A row that is not JSON would make the collector refuse every batch it is in.
        if (!nlohmann::json::accept(entry.body)) {
            broken.push_back(entry.id);
            continue;
        }
        if (!first) {
            body += ',';
        }
        first = false;
        body += entry.body;
        inFlight.push_back(entry.id);
    }
    body += "]}";
    if (!broken.empty()) {
        Log::Warning("Analytics: dropped " + std::to_string(broken.size()) + " unreadable events");
        queue.Remove(broken);
    }
    // The rows read were all broken and are now removed; the next Update reads the ones behind
    // them.
    if (inFlight.empty()) {
        return;
    }
    waitingSince = now;
    transport->Start(endpoint, body);
}

void AnalyticsService::FinishBatch(long responseCode, double now) {
    // A moved-from vector has no guaranteed content, hence the explicit clear; Update may start
    // another batch right after this.
    std::vector<std::int64_t> sent = std::move(inFlight);
    inFlight.clear();
    const bool accepted = responseCode >= 200 && responseCode < 300;
    // A 4xx says the batch itself is unacceptable: sent again it would be refused again and
    // hold back every later event. A time-out (408) and a rate limit (429) are worth a retry.
    const bool refusedForGood =
        responseCode >= 400 && responseCode < 500 && responseCode != 408 && responseCode != 429;
    if (accepted || refusedForGood) {
        if (refusedForGood) {
            Log::Warning("Analytics: the collector refused a batch for good (response " +
                         std::to_string(responseCode) + "); dropped " +
                         std::to_string(sent.size()) + " events");
        }
        queue.Remove(sent);
        backoff = 0;
        nextAttemptAt = 0;
        // What is left waits a fresh interval, unless enough are waiting to go at once.
        waitingSince = queue.Count() > 0 ? std::optional<double>(now) : std::nullopt;
        return;
    }
    // With a first wait of 5 s and a maximum of 60 s the waits run 5, 10, 20, 40, 60, 60.
    backoff = backoff <= 0 ? batching.firstBackoffSeconds
                           : std::min(backoff * 2, batching.maxBackoffSeconds);
    nextAttemptAt = now + backoff;
    Log::Warning("Analytics: batch not accepted (response " + std::to_string(responseCode) +
                 "), next try in " + std::to_string(static_cast<int>(backoff)) + " s");
}

bool AnalyticsService::Flush(double maxSeconds) {
    if (!enabled || !transport) {
        return QueuedCount() == 0;
    }
    double deadline = RealSeconds() + std::clamp(maxSeconds, 0.0, 1.0);
    auto waitForAnswer = [&]() -> bool {
        // The time left is worked out anew for each wait, so both batches share one deadline.
        std::optional<long> code = transport->Wait(std::max(0.0, deadline - RealSeconds()));
        if (!code) {
            transport->Cancel();
            // The rows stay in the queue, so a later run sends this batch again.
            inFlight.clear();
            return false;
        }
        // No Update runs during Flush, so the last time it saw keeps any backoff on the engine's
        // clock.
        FinishBatch(*code, lastNow);
        return true;
    };
    if (!inFlight.empty() && !waitForAnswer()) {
        return false;
    }
    // One batch is tried even during a backoff; rows beyond maxBatch stay for the next run.
    if (!endpoint.empty() && queue.Count() > 0 && RealSeconds() < deadline) {
        StartBatch(lastNow);
        if (!inFlight.empty() && !waitForAnswer()) {
            return false;
        }
    }
    return queue.Count() == 0;
}

void AnalyticsService::Reset() {
    if (transport && !inFlight.empty()) {
        transport->Cancel();
    }
    inFlight.clear();
    transport.reset();
    queue.Close();
    early.clear();
    recorded.clear();
    endpoint.clear();
    enabled = true;
    batching = AnalyticsBatching{};
    waitingSince.reset();
    nextAttemptAt = 0;
    backoff = 0;
    lastNow = 0;
    // Ends the frame loop's hold as well: AttachTo must be called again before frames drive
    // sending.
    attachment.reset();
}

std::unique_ptr<AnalyticsTransport> AnalyticsService::DefaultTransport() const {
    return std::make_unique<WebRequestTransport>();
}

}  // namespace platform
