/*
 * Drives the frame loop: RunFrame measures the time step, then runs stages, world passes, tasks
 * and timers in a fixed order. Destroys and scene loads come last, once the frame's other work is
 * done.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/TimerService.h"
#include "platform/core/World.h"

namespace platform {

namespace {
Engine* current = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> c) : clock(std::move(c)) {
    current = this;
    lastClock = clock->Now();
}

Engine::~Engine() {
    // `current` and the scheduler still exist during these calls, so components being destroyed
    // can reach their tasks.
    World::Instance().Clear();
    TimerService::Instance().Clear();
    Input::Instance().Clear();
    if (current == this) {
        current = nullptr;
    }
}

Engine& Engine::Current() {
    return *current;
}
bool Engine::Exists() {
    return current != nullptr;
}

SimulatedClock* Engine::Simulated() {
    return dynamic_cast<SimulatedClock*>(clock.get());
}

void Engine::AddStage(FrameStage stage, std::function<void()> callback) {
    stages.emplace_back(stage, std::move(callback));
}

void Engine::RunStage(FrameStage stage) {
    // A callback must not call AddStage, as growing the vector would invalidate this loop.
    for (auto& [s, callback] : stages) {
        if (s == stage) {
            callback();
        }
    }
}

void Engine::StepSimulated(double seconds) {
    if (SimulatedClock* sim = Simulated()) {
        sim->Advance(seconds);
    }
    RunFrame();
}

void Engine::RunFrame() {
    double now = clock->Now();
    // With the default maximum, a 2 s stall counts as 1/3 s; the rest is dropped because
    // `lastClock` still moves to `now`.
    double raw = std::clamp(now - lastClock, 0.0, maximumDeltaTime);
    lastClock = now;
    bool paused = Application::IsPaused();
    unscaledDeltaTime = paused ? 0 : raw;
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;

    World& world = World::Instance();
    RunStage(FrameStage::Poll);
    Input::Instance().BeginFrame();
    RunStage(FrameStage::Input);

    fixedAccumulator += deltaTime;
    // The remainder carries over: with 0.02 s steps, 0.05 s runs two ticks and leaves about 0.01
    // s.
    while (fixedAccumulator >= Time::kFixedDeltaTime) {
        fixedAccumulator -= Time::kFixedDeltaTime;
        world.RunFixedTick();
    }
    world.RunFirstFrame();
    world.RunFrame();
    tasks.ResumeFrameWaits(time, frameCount);
    TimerService::Instance().Tick(deltaTime, unscaledDeltaTime);
    RunStage(FrameStage::Layout);
    RunStage(FrameStage::Render);
    tasks.ResumeEndOfFrame(frameCount);
    world.DestroyPending();
    world.PerformPendingSceneLoad();
}

void Engine::Quit() {
    if (quitRan) {
        return;
    }
    // Set before the hooks run, so a hook calling Quit does not start them again.
    quitRan = true;
    World::Instance().RunAppQuit();
}

}  // namespace platform
