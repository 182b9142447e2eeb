#pragma once

#include <cstddef>

namespace platform {

// When the analytics service sends and how it backs off. The defaults keep a phone's radio
// quiet: a batch every few seconds at most, sooner only when many events are waiting.
struct AnalyticsBatching {
    // Most events in one request.
    std::size_t maxBatch = 50;
    // This many waiting events go out without waiting for the interval.
    std::size_t sendThreshold = 20;
    // Seconds a waiting event may wait for company before it is sent anyway.
    double intervalSeconds = 5;
    // The wait after the first failed send; it doubles with each further failure.
    double firstBackoffSeconds = 5;
    double maxBackoffSeconds = 300;
    // The oldest events are dropped beyond this many, so the file stays bounded offline.
    std::size_t maxQueued = 10000;
    // Events the `events` inspection keeps for the run (the most recent ones).
    std::size_t maxRecorded = 1000;
};

}  // namespace platform
