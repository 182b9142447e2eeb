#pragma once

namespace platform {

// The frame loop's view of time. Scaled ("game") time follows `timeScale` and stops
// while the application is paused; unscaled ("application") time stops only on pause.
class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;

    static double Now();
    static double UnscaledNow();
    static double DeltaTime();
    static double UnscaledDeltaTime();
    static double FixedDeltaTime() { return kFixedDeltaTime; }
    static double TimeScale();
    static void SetTimeScale(double scale);
    static long long FrameCount();
    // Seconds of the clock since start-up, paused or not.
    static double RealtimeSinceStartup();
};

}  // namespace platform
