/*
 * Holds the screen's size, orientation, density, safe area and sleep setting as file-level state
 * behind static accessors. A change of orientation goes to the installed turn handler or, without
 * one, swaps width and height on the spot. The safe area is stored once in portrait coordinates
 * and converted on the way in and out, using the current height as the portrait width while in
 * landscape.
 */
#include "platform/core/Screen.h"

#include <optional>
#include <utility>

namespace platform {

namespace {
int screenWidth = 390;
int screenHeight = 844;
ScreenOrientation orientation = ScreenOrientation::Portrait;
// Kept in portrait coordinates, so turning back and forth never drifts.
std::optional<Rect> portraitSafe;
float density = 1;
int sleep = Screen::kSystemSetting;
std::function<void(ScreenOrientation)> turnHandler;

// A portrait rectangle on a screen `portraitWidth` wide, seen with the top edge on the left.
Rect ToLandscapeLeft(Rect r, float portraitWidth) {
    // With a portrait width of 390, {0, 47, 390, 763} becomes {47, 390 - (0 + 390), 763, 390},
    // that is {47, 0, 763, 390}; FromLandscapeLeft turns it back.
    return {r.y, portraitWidth - (r.x + r.width), r.height, r.width};
}

Rect FromLandscapeLeft(Rect r, float portraitWidth) {
    return {portraitWidth - (r.y + r.height), r.x, r.height, r.width};
}
}  // namespace

int Screen::Width() {
    return screenWidth;
}
int Screen::Height() {
    return screenHeight;
}

Rect Screen::SafeArea() {
    if (!portraitSafe) {
        return {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    }
    if (orientation == ScreenOrientation::LandscapeLeft) {
        // The landscape screen is as high as the portrait one was wide.
        return ToLandscapeLeft(*portraitSafe, static_cast<float>(screenHeight));
    }
    return *portraitSafe;
}

ScreenOrientation Screen::Orientation() {
    return orientation;
}

const char* Screen::OrientationName(ScreenOrientation value) {
    return value == ScreenOrientation::LandscapeLeft ? "landscape" : "portrait";
}

void Screen::SetOrientation(ScreenOrientation value) {
    if (value == orientation) {
        return;
    }
    // Stored before the handler runs, so a handler that reads the orientation already gets the new
    // one.
    orientation = value;
    if (turnHandler) {
        turnHandler(value);
    } else {
        SetSize(screenHeight, screenWidth);
    }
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
    // In landscape this relies on the size having been turned already, since screenHeight stands
    // for the portrait width.
    portraitSafe = orientation == ScreenOrientation::LandscapeLeft
                       ? FromLandscapeLeft(area, static_cast<float>(screenHeight))
                       : area;
}
void Screen::ClearSafeArea() {
    portraitSafe.reset();
}

void Screen::SetTurnHandler(std::function<void(ScreenOrientation)> handler) {
    turnHandler = std::move(handler);
}

}  // namespace platform
