#pragma once

#include <chrono>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

// Steps 1/60 s frames of a simulated clock until `done` holds, letting the HTTP client wait
// a moment for answers between frames (network I/O is real); false once `realSeconds` of
// real time have gone by.
inline bool StepUntil(platform::Engine& engine, const std::function<bool()>& done,
                      double realSeconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(realSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        platform::HttpClient::Instance().Wait(2);
        engine.StepSimulated(1.0 / 60);
    }
    return true;
}
