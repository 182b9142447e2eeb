#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

// Events per key (a phone, an account, a client address) over the last `windowMs`
// milliseconds. Keys whose events have all aged out are forgotten, so memory follows what
// happened within one window. Called under the server's lock.
class SlidingWindow {
public:
    explicit SlidingWindow(std::int64_t windowMs) : windowMs(windowMs) {}

    int Count(const std::string& key, std::int64_t nowMs);
    // The newest event of the key within the window.
    std::optional<std::int64_t> Newest(const std::string& key, std::int64_t nowMs);
    // When the oldest event of the key leaves the window: the wait until Count drops.
    std::int64_t MsUntilOldestLeaves(const std::string& key, std::int64_t nowMs);
    void Add(const std::string& key, std::int64_t nowMs);
    void Forget(const std::string& key) { events.erase(key); }
    void Clear() { events.clear(); }

private:
    // The key's events with those that left the window dropped; none when it has none left.
    std::deque<std::int64_t>* Current(const std::string& key, std::int64_t nowMs);
    void Sweep(std::int64_t nowMs);

    static constexpr std::size_t kAddsBetweenSweeps = 4096;

    std::int64_t windowMs;
    std::unordered_map<std::string, std::deque<std::int64_t>> events;
    std::size_t addsSinceSweep = 0;
};
