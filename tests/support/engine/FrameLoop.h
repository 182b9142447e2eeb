#pragma once

#include <functional>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSystem.h"
#include "support/engine/Stepping.h"

// An engine on a simulated clock with the HTTP client installed and one host object, for
// tests that run tasks over real sockets.
class FrameLoop {
public:
    FrameLoop() : engine(std::make_unique<platform::SimulatedClock>()) {
        platform::NetSystem::Install(engine);
        host = &platform::Object::Create("host").AddComponent<platform::Component>();
    }

    platform::Engine& Engine() { return engine; }
    platform::Component& Host() { return *host; }

    // Steps 1/60 s frames until `done` holds; false if that takes more than `realSeconds`.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 5) {
        return ::StepUntil(engine, done, realSeconds);
    }

    void StepFrames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.StepSimulated(1.0 / 60);
        }
    }

private:
    platform::Engine engine;
    platform::Component* host = nullptr;
};
