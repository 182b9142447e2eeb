/*
 * Keeps a queue of event times per key, oldest first. The reading methods go through Current,
 * which drops expired times before anything is counted. Times must not go backwards between calls,
 * since expiry looks only at the ends of a queue.
 */
#include "SlidingWindow.h"

std::deque<std::int64_t>* SlidingWindow::Current(const std::string& key, std::int64_t nowMs) {
    auto it = events.find(key);
    if (it == events.end()) {
        return nullptr;
    }
    std::deque<std::int64_t>& times = it->second;
    // An event exactly windowMs old is out: with a window of 1000 at time 5000, 4000 goes and 4001
    // stays.
    while (!times.empty() && times.front() <= nowMs - windowMs) {
        times.pop_front();
    }
    if (times.empty()) {
        events.erase(it);
        return nullptr;
    }
    return &times;
}

int SlidingWindow::Count(const std::string& key, std::int64_t nowMs) {
    auto* times = Current(key, nowMs);
    return times ? static_cast<int>(times->size()) : 0;
}

std::optional<std::int64_t> SlidingWindow::Newest(const std::string& key, std::int64_t nowMs) {
    auto* times = Current(key, nowMs);
    if (!times) {
        return std::nullopt;
    }
    return times->back();
}

std::int64_t SlidingWindow::MsUntilOldestLeaves(const std::string& key, std::int64_t nowMs) {
    auto* times = Current(key, nowMs);
    // With a window of 1000, an oldest event at 4200 and the time 5000, the wait is 200.
    return times ? times->front() + windowMs - nowMs : 0;
}

void SlidingWindow::Add(const std::string& key, std::int64_t nowMs) {
    events[key].push_back(nowMs);
    if (++addsSinceSweep >= kAddsBetweenSweeps) {
        Sweep(nowMs);
    }
}

void SlidingWindow::Sweep(std::int64_t nowMs) {
    addsSinceSweep = 0;
    for (auto it = events.begin(); it != events.end();) {
        // The newest time is last, so if it has expired the whole queue has.
        if (it->second.empty() || it->second.back() <= nowMs - windowMs) {
            it = events.erase(it);
        } else {
            ++it;
        }
    }
}
