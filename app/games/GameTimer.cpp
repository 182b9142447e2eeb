#include "games/GameTimer.h"

std::shared_ptr<GameTimer> GameTimer::Start(int maxTime) {
    auto clock = std::make_shared<GameTimer>(maxTime);
    clock->timer = platform::TimerService::Instance().Register(
        1.0,
        [weak = std::weak_ptr<GameTimer>(clock)] {
            // Held for the step, so a listener that drops the clock does not pull it away
            // from under its own notification.
            if (std::shared_ptr<GameTimer> held = weak.lock()) {
                held->Step();
            }
        },
        true, platform::TimerTime::Game);
    return clock;
}

GameTimer::GameTimer(int maxTime) : maxTime(maxTime) {
    // Nothing listens yet, so this first telling reaches no one.
    SetTime(Limited() ? maxTime : 0);
}

GameTimer::~GameTimer() {
    Cancel();
}

void GameTimer::SetTime(int value) {
    time = value;
    const int minutes = value / 60;
    OnTimerTick.Invoke(minutes, value - minutes * 60);
    if (Limited() && time <= 0 && !cancelled) {
        // A countdown at zero has nothing left to count: it ends once and never goes below.
        Cancel();
        OnTimerEnd.Invoke();
    }
}

void GameTimer::Step() {
    if (cancelled) {
        return;
    }
    SetTime(Limited() ? time - 1 : time + 1);
}

void GameTimer::Cancel() {
    cancelled = true;
    if (timer != 0) {
        platform::TimerService::Instance().Cancel(timer);
    }
}

void GameTimer::Pause() {
    if (timer != 0) {
        platform::TimerService::Instance().Pause(timer);
    }
}

void GameTimer::Resume() {
    if (timer != 0) {
        platform::TimerService::Instance().Resume(timer);
    }
}
