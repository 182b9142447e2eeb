/*
 * Both clocks are read in milliseconds and shifted by one atomic offset, so a single Advance from
 * another thread moves both.
 */
#include "ServerClock.h"

#include <chrono>

std::int64_t ServerClock::WallSeconds() const {
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // The offset is added before dividing, so it counts in full: 1900 ms plus 100 gives 2 s.
    return (now + offsetMs.load()) / 1000;
}

std::int64_t ServerClock::SteadyMs() const {
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count();
    return now + offsetMs.load();
}
