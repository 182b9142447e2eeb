#pragma once

namespace platform {

// How long the HTTP client waits before it gives a transfer up. Read from the settings or
// the command line at start-up; tests shorten them so a stalled answer fails in seconds.
struct HttpTimeouts {
    static constexpr double kDefaultConnectSeconds = 10;
    static constexpr double kDefaultStallSeconds = 30;
    // The longest either may be set to: beyond that a hung exchange looks like a frozen app.
    static constexpr double kMaxSeconds = 3600;

    // From the first connection attempt until the connection (TLS included) is up.
    double connectSeconds = kDefaultConnectSeconds;
    // A transfer that moves no bytes for this long is abandoned (whole seconds, at least 1).
    double stallSeconds = kDefaultStallSeconds;

    bool operator==(const HttpTimeouts&) const = default;
};

}  // namespace platform
