/*
 * Forwards each query to the current Engine and keeps no time of its own. Without an engine, the
 * time scale reads as 1, the other values as 0, and setting the scale does nothing.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace platform {

double Time::Now() {
    return Engine::Exists() ? Engine::Current().time : 0;
}
double Time::UnscaledNow() {
    return Engine::Exists() ? Engine::Current().unscaledTime : 0;
}
double Time::DeltaTime() {
    return Engine::Exists() ? Engine::Current().deltaTime : 0;
}
double Time::UnscaledDeltaTime() {
    return Engine::Exists() ? Engine::Current().unscaledDeltaTime : 0;
}
double Time::TimeScale() {
    return Engine::Exists() ? Engine::Current().timeScale : 1;
}
void Time::SetTimeScale(double scale) {
    if (Engine::Exists()) {
        // Negative scales are stored as 0, so SetTimeScale(-0.5) leaves 0.
        Engine::Current().timeScale = scale < 0 ? 0 : scale;
    }
}
long long Time::FrameCount() {
    return Engine::Exists() ? Engine::Current().frameCount : 0;
}
double Time::RealtimeSinceStartup() {
    return Engine::Exists() ? Engine::Current().GetClock().Now() : 0;
}

}  // namespace platform
