#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsBatching.h"
#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "platform/analytics/AnalyticsTransport.h"
#include "platform/core/Application.h"

namespace platform {

class Engine;

// Custom usage events: queued on the device in a SQLite file, sent to the collector in
// batches from the frame loop, removed once the collector has answered 2xx, or refused the
// batch for good (4xx other than 408 and 429: dropped and logged). Events
// are fire-and-forget for callers: nothing here reports a failure back to them.
class AnalyticsService {
public:
    static AnalyticsService& Instance();

    AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;
    ~AnalyticsService();

    // Where events go and where they wait. Events sent before this call are kept and join
    // the queue here; with `enabled` false nothing is queued, sent or recorded. An empty
    // `endpointUrl` queues without sending. False when the queue file cannot be opened.
    bool Configure(const std::string& endpointUrl, const std::filesystem::path& queueFile,
                   bool enabled);
    bool IsEnabled() const { return enabled; }

    void SendEvent(const std::string& name);
    void SendEvent(const std::string& name, const AnalyticsParams& params);

    // Makes the frame loop drive sending: every frame polls the request in flight and
    // starts the next batch when one is due. Attaching again (a new engine) replaces the
    // previous attachment.
    void AttachTo(Engine& engine);
    // One step of the sender at time `now` (seconds of a monotonic clock); never blocks.
    void Update(double now);
    // At quit: waits for the request in flight and tries one more batch, within
    // `maxSeconds` (at most 1 s) of real time in all. True when nothing is left waiting.
    bool Flush(double maxSeconds = 1.0);

    // Events accepted so far in this run, oldest first (bounded by maxRecorded).
    const std::vector<AnalyticsEvent>& SentEvents() const { return recorded; }
    // Events waiting for the collector (in the file, or held until Configure).
    std::size_t QueuedCount() const;
    bool IsSending() const { return !inFlight.empty(); }

    // Replaces how batches travel (tests script the collector's answers this way).
    void SetTransport(std::unique_ptr<AnalyticsTransport> value);
    void SetBatching(const AnalyticsBatching& value) { batching = value; }
    const AnalyticsBatching& Batching() const { return batching; }

    // Drops the queue file's handle, the request in flight, the record and the settings,
    // as a fresh start of the application would (events already in the file stay there).
    void Reset();

    // The texts the collector receives for the application's facts.
    static const char* InstallModeText(InstallMode mode);
    static const char* ReachabilityText(NetworkReachability reachability);

private:
    void Record(const AnalyticsEvent& event);
    void StartBatch(double now);
    void FinishBatch(long responseCode, double now);
    std::unique_ptr<AnalyticsTransport> DefaultTransport() const;

    bool enabled = true;
    std::string endpoint;
    AnalyticsQueue queue;
    // Events sent before Configure opened the queue file.
    std::vector<std::string> early;
    std::unique_ptr<AnalyticsTransport> transport;
    AnalyticsBatching batching;
    std::vector<std::int64_t> inFlight;
    std::optional<double> waitingSince;
    double nextAttemptAt = 0;
    double backoff = 0;
    double lastNow = 0;
    std::vector<AnalyticsEvent> recorded;
    // Stage callbacks of earlier attachments see their token expire and do nothing.
    std::shared_ptr<int> attachment;
};

}  // namespace platform
