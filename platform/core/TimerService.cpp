/*
 * Keeps timers in a list, adds each frame's time step to them in Tick and calls back when an
 * interval is reached. Handles count up from 1 and are not reused, even after Clear, so a stale
 * one finds nothing. Cancel only marks a timer: Find ignores it from then on, and the entry leaves
 * the list at the end of Tick.
 */
#include "platform/core/TimerService.h"

#include <algorithm>

namespace platform {

TimerService& TimerService::Instance() {
    static TimerService service;
    return service;
}

TimerHandle TimerService::Register(double intervalSeconds, std::function<void()> callback,
                                   bool looped, TimerTime timeKind) {
    TimerHandle handle = ++lastHandle;
    timers.push_back(
        {handle, intervalSeconds, 0, std::move(callback), looped, timeKind, false, false});
    return handle;
}

TimerService::Timer* TimerService::Find(TimerHandle handle) {
    for (auto& t : timers) {
        if (t.handle == handle && !t.cancelled) {
            return &t;
        }
    }
    return nullptr;
}

const TimerService::Timer* TimerService::Find(TimerHandle handle) const {
    for (const auto& t : timers) {
        if (t.handle == handle && !t.cancelled) {
            return &t;
        }
    }
    return nullptr;
}

void TimerService::Pause(TimerHandle handle) {
    if (Timer* t = Find(handle)) {
        t->paused = true;
    }
}

void TimerService::Resume(TimerHandle handle) {
    if (Timer* t = Find(handle)) {
        t->paused = false;
    }
}

void TimerService::Cancel(TimerHandle handle) {
    if (Timer* t = Find(handle)) {
        t->cancelled = true;
    }
}

bool TimerService::IsActive(TimerHandle handle) const {
    return Find(handle) != nullptr;
}

bool TimerService::IsPaused(TimerHandle handle) const {
    const Timer* t = Find(handle);
    return t != nullptr && t->paused;
}

void TimerService::Tick(double gameDelta, double applicationDelta) {
    // Callbacks may register or cancel timers; walk by handle, not by reference.
    std::vector<TimerHandle> handles;
    // Timers registered by a callback are missing from this snapshot and get their first time step
    // in the next Tick.
    handles.reserve(timers.size());
    for (const auto& t : timers) {
        handles.push_back(t.handle);
    }
    // Runs the callback once; false when the timer is gone afterwards.
    auto fire = [this](TimerHandle h) {
        Timer* t = Find(h);
        bool looped = t->looped;
        if (!looped) {
            // A one-shot timer is marked before its callback runs, so IsActive already reports
            // false inside it.
            t->cancelled = true;
        }
        // Called through a copy, because a callback that registers a timer can make the vector
        // move its elements while the function is still running.
        auto callback = t->callback;
        callback();
        return looped && Find(h) != nullptr;
    };
    for (TimerHandle h : handles) {
        Timer* t = Find(h);
        if (t == nullptr || t->paused) {
            continue;
        }
        double delta = t->timeKind == TimerTime::Game ? gameDelta : applicationDelta;
        if (t->interval <= 0) {
            // No interval means every frame in which its time moves: once per frame, never
            // a burst of callbacks sized by the frame's length.
            if (delta > 0) {
                t->elapsed = 0;
                fire(h);
            }
            continue;
        }
        t->elapsed += delta;
        while (true) {
            // Looked up again each round, since the last callback may have paused or cancelled the
            // timer or moved it in memory.
            t = Find(h);
            if (t == nullptr || t->paused || t->elapsed < t->interval) {
                break;
            }
            // Subtracting keeps the remainder: a looped timer with interval 0.5 and 1.2 elapsed
            // fires twice and carries 0.2 into the next frame.
            t->elapsed -= t->interval;
            if (!fire(h)) {
                break;
            }
        }
    }
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.cancelled; }),
        timers.end());
}

}  // namespace platform
