#include "platform/core/Screen.h"

#include <optional>

namespace platform {

namespace {
int screenWidth = 390;
int screenHeight = 844;
std::optional<Rect> safe;
float density = 1;
int sleep = Screen::kSystemSetting;
}  // namespace

int Screen::Width() {
    return screenWidth;
}
int Screen::Height() {
    return screenHeight;
}

Rect Screen::SafeArea() {
    return safe ? *safe
                : Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

ScreenOrientation Screen::Orientation() {
    return screenWidth > screenHeight ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

int Screen::SleepTimeout() {
    return sleep;
}
void Screen::SetSleepTimeout(int value) {
    sleep = value;
}

void Screen::SetSize(int w, int h) {
    screenWidth = w > 0 ? w : 1;
    screenHeight = h > 0 ? h : 1;
}

float Screen::PixelDensity() {
    return density;
}

void Screen::SetPixelDensity(float pixelsPerPoint) {
    density = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

void Screen::SetSafeArea(Rect area) {
    safe = area;
}
void Screen::ClearSafeArea() {
    safe.reset();
}

}  // namespace platform
