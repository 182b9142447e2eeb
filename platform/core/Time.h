#pragma once

namespace platform {

// The frame loop's view of time. Scaled ("game") time follows `timeScale` and stops
// while the application is paused; unscaled ("application") time stops only on pause.
class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;

    static double time();
    static double unscaledTime();
    static double deltaTime();
    static double unscaledDeltaTime();
    static double fixedDeltaTime() { return kFixedDeltaTime; }
    static double timeScale();
    static void SetTimeScale(double scale);
    static long long frameCount();
    // Seconds of the clock since start-up, paused or not.
    static double realtimeSinceStartup();
};

}  // namespace platform
