#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

// An engine on a simulated clock with an empty world. Every test gets a fresh one, so
// the singletons the engine drives (world, timers, input) start clean.
class EngineFixture : public ::testing::Test {
protected:
    // A power of two, so sums of frame times are exact and resume frames are known.
    static constexpr double kFrame = 1.0 / 64;

    EngineFixture() : engine(std::make_unique<platform::SimulatedClock>()) {
        platform::Application::SetPaused(false);
        platform::World::Instance().Clear();
    }

    // Before the derived fixture's members go: the objects' hooks may still write to them.
    void TearDown() override { platform::World::Instance().Clear(); }

    // Builds `builder` as scene `index` and loads it at once, as start-up does.
    void LoadScene(int index, std::function<void()> builder) {
        platform::World::Instance().RegisterScene(index, std::move(builder));
        platform::World::Instance().LoadSceneNow(index);
    }

    void Step(int frames = 1, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) {
            engine.StepSimulated(seconds);
        }
    }

    platform::Engine engine;
};
