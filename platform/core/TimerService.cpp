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

bool TimerService::IsActive(TimerHandle handle) const { return Find(handle) != nullptr; }

bool TimerService::IsPaused(TimerHandle handle) const {
    const Timer* t = Find(handle);
    return t != nullptr && t->paused;
}

void TimerService::Tick(double gameDelta, double applicationDelta) {
    // Callbacks may register or cancel timers; walk by handle, not by reference.
    std::vector<TimerHandle> handles;
    handles.reserve(timers.size());
    for (const auto& t : timers) {
        handles.push_back(t.handle);
    }
    for (TimerHandle h : handles) {
        Timer* t = Find(h);
        if (t == nullptr || t->paused) {
            continue;
        }
        t->elapsed += t->timeKind == TimerTime::Game ? gameDelta : applicationDelta;
        double interval = t->interval > 0 ? t->interval : 1e-9;
        while (true) {
            t = Find(h);
            if (t == nullptr || t->paused || t->elapsed < interval) {
                break;
            }
            t->elapsed -= interval;
            bool looped = t->looped;
            if (!looped) {
                t->cancelled = true;
            }
            auto callback = t->callback;
            callback();
            if (!looped) {
                break;
            }
        }
    }
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [](const Timer& t) { return t.cancelled; }),
                 timers.end());
}

}  // namespace platform
