#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

using TimerHandle = std::uint64_t;

enum class TimerTime {
    Game,         // scaled time; stops while paused
    Application,  // unscaled time; stops only while the application is paused
};

// Timers whose callbacks run on the main thread inside the frame.
class TimerService {
public:
    static TimerService& Instance();

    TimerHandle Register(double intervalSeconds, std::function<void()> callback, bool looped,
                         TimerTime timeKind);
    void Pause(TimerHandle handle);
    void Resume(TimerHandle handle);
    void Cancel(TimerHandle handle);
    bool IsActive(TimerHandle handle) const;
    bool IsPaused(TimerHandle handle) const;
    std::size_t Count() const { return timers.size(); }
    void Clear() { timers.clear(); }

    // Called by the frame loop with the frame's scaled and unscaled time steps.
    void Tick(double gameDelta, double applicationDelta);

private:
    struct Timer {
        TimerHandle handle;
        double interval;
        double elapsed;
        std::function<void()> callback;
        bool looped;
        TimerTime timeKind;
        bool paused;
        bool cancelled;
    };
    Timer* Find(TimerHandle handle);
    const Timer* Find(TimerHandle handle) const;

    std::vector<Timer> timers;
    TimerHandle lastHandle = 0;
};

}  // namespace platform
