#pragma once

#include <atomic>
#include <cstdint>

// The server's sense of time: the wall clock for what is stored (token expiry), a steady clock
// for what is counted (attempt windows). Tests move both forward at once instead of waiting.
class ServerClock {
public:
    std::int64_t WallSeconds() const;
    std::int64_t SteadyMs() const;
    void Advance(std::int64_t milliseconds) { offsetMs += milliseconds; }

private:
    std::atomic<std::int64_t> offsetMs{0};
};
