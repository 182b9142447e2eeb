#include "platform/core/Screen.h"

#include <optional>

namespace platform {

namespace {
int screenWidth = 390;
int screenHeight = 844;
std::optional<Rect> safe;
int sleep = Screen::kSystemSetting;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}

Rect Screen::safeArea() {
    return safe ? *safe
                : Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

ScreenOrientation Screen::orientation() {
    return screenWidth > screenHeight ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

int Screen::sleepTimeout() {
    return sleep;
}
void Screen::SetSleepTimeout(int value) {
    sleep = value;
}

void Screen::SetSize(int w, int h) {
    screenWidth = w > 0 ? w : 1;
    screenHeight = h > 0 ? h : 1;
}

void Screen::SetSafeArea(Rect area) {
    safe = area;
}
void Screen::ClearSafeArea() {
    safe.reset();
}

}  // namespace platform
