#pragma once

#include <functional>

#include "platform/core/Math.h"

namespace platform {

// Landscape left: the phone turned a quarter counter-clockwise, its top edge on the left.
enum class ScreenOrientation { Portrait, LandscapeLeft };

// The screen the application draws on, in pixels (the canvas scales from it).
class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int Width();
    static int Height();
    // In the current orientation, origin top left; the whole screen unless one was set.
    static Rect SafeArea();
    // What the application asked for; portrait until it asks for another.
    static ScreenOrientation Orientation();
    // "portrait" or "landscape", as the automation protocol reports it.
    static const char* OrientationName(ScreenOrientation orientation);
    // Turns the screen. The back end that owns it (the desktop window) takes the new shape;
    // without one (headless, tests) width and height swap here. The safe area turns along.
    static void SetOrientation(ScreenOrientation orientation);
    // Pixels per window point: 2 on a HiDPI display whose window is drawn at full
    // resolution, 1 headless. The canvas keeps its designed size in points.
    static float PixelDensity();
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // Set by the window back end (or the command line for headless runs).
    static void SetSize(int width, int height);
    // In the current orientation's coordinates.
    static void SetPixelDensity(float pixelsPerPoint);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();
    // The window back end turns itself (and reports the new size through SetSize); an empty
    // function gives turning back to the plain size swap.
    static void SetTurnHandler(std::function<void(ScreenOrientation)> handler);
};

}  // namespace platform
