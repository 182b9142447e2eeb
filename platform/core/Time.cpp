#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace platform {

double Time::time() {
    return Engine::Exists() ? Engine::Current().time : 0;
}
double Time::unscaledTime() {
    return Engine::Exists() ? Engine::Current().unscaledTime : 0;
}
double Time::deltaTime() {
    return Engine::Exists() ? Engine::Current().deltaTime : 0;
}
double Time::unscaledDeltaTime() {
    return Engine::Exists() ? Engine::Current().unscaledDeltaTime : 0;
}
double Time::timeScale() {
    return Engine::Exists() ? Engine::Current().timeScale : 1;
}
void Time::SetTimeScale(double scale) {
    if (Engine::Exists()) {
        Engine::Current().timeScale = scale < 0 ? 0 : scale;
    }
}
long long Time::frameCount() {
    return Engine::Exists() ? Engine::Current().frameCount : 0;
}
double Time::realtimeSinceStartup() {
    return Engine::Exists() ? Engine::Current().GetClock().Now() : 0;
}

}  // namespace platform
