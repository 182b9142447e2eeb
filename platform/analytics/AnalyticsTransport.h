#pragma once

#include <optional>
#include <string>

namespace platform {

// How a batch reaches the collector: one POST at a time, started and then polled from the
// frame loop so that sending never blocks a frame.
class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;

    // Starts posting the JSON `body` to `url`; an exchange already in flight is abandoned.
    virtual void Start(const std::string& url, const std::string& body) = 0;
    // The response code once the exchange has finished (0 when no answer arrived), nullopt
    // while it is still in flight or when nothing was started.
    virtual std::optional<long> Poll() = 0;
    // Drives the exchange for at most `seconds` of real time (quit only, when no frames
    // run any more); the outcome as Poll gives it.
    virtual std::optional<long> Wait(double seconds) = 0;
    // Abandons the exchange in flight, if any.
    virtual void Cancel() = 0;
};

}  // namespace platform
