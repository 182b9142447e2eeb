#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/TaskScheduler.h"

namespace platform {

enum class FrameStage {
    Poll,    // start of the frame, before input is applied (network, window events)
    Input,   // after input is applied, before the fixed steps (UI event routing)
    Layout,  // after timers
    Render,  // after layout
};

// The frame loop. One frame: poll → input (UI events) → fixed steps → OnFirstFrame → OnFrame →
// tasks (next frame, time, predicates, requests) → timers → layout → render →
// end-of-frame tasks → pending destroys → pending scene load.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool Exists();

    // Runs one frame with the time the clock has advanced since the previous one.
    void RunFrame();
    // Simulated clock only: advances it by `seconds` and runs one frame.
    void StepSimulated(double seconds);
    void Quit();

    Clock& GetClock() { return *clock; }
    SimulatedClock* Simulated();
    TaskScheduler& Tasks() { return tasks; }

    void AddStage(FrameStage stage, std::function<void()> callback);

    // The time state read by platform::Time.
    double time = 0;
    double unscaledTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    long long frameCount = 0;
    double maximumDeltaTime = 1.0 / 3.0;

private:
    void RunStage(FrameStage stage);

    std::unique_ptr<Clock> clock;
    TaskScheduler tasks;
    double lastClock = 0;
    double fixedAccumulator = 0;
    std::vector<std::pair<FrameStage, std::function<void()>>> stages;
    bool quitRan = false;
};

}  // namespace platform
