#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/core/TimerService.h"

// A game run's clock: a looped one-second timer in scaled game time that counts the answer
// time down to 0, telling the time on every step. A run given no time (0 seconds or less)
// has no limit: its clock counts the seconds played upwards and never ends the run.
class GameTimer {
public:
    // The clock starts at once; the service's timer holds the clock weakly, so a clock the
    // run drops (a retry) stops with it.
    static std::shared_ptr<GameTimer> Start(int maxTime);

    explicit GameTimer(int maxTime);
    GameTimer(const GameTimer&) = delete;
    GameTimer& operator=(const GameTimer&) = delete;
    ~GameTimer();

    // Fired once when a limited clock reaches 0.
    platform::Event<> OnTimerEnd;
    // (minutes, seconds) of the time shown: the seconds left, or the seconds played.
    platform::Event<int, int> OnTimerTick;

    int Time() const { return time; }
    void SetTime(int value);
    bool Limited() const { return maxTime > 0; }

    void Cancel();
    void Pause();
    void Resume();
    bool Cancelled() const { return cancelled; }
    int GetRemainingTime() const { return Limited() ? time : 0; }
    int GetElapsedTime() const { return Limited() ? maxTime - time : time; }

private:
    void Step();

    int maxTime = 0;
    int time = 0;
    platform::TimerHandle timer = 0;
    bool cancelled = false;
};
