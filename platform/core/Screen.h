#pragma once

#include "platform/core/Math.h"

namespace platform {

enum class ScreenOrientation { Portrait, Landscape };

// The screen the application draws on, in pixels (the canvas scales from it).
class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int Width();
    static int Height();
    static Rect SafeArea();
    static ScreenOrientation Orientation();
    // Pixels per window point: 2 on a HiDPI display whose window is drawn at full
    // resolution, 1 headless. The canvas keeps its designed size in points.
    static float PixelDensity();
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // Set by the window back end (or the command line for headless runs).
    static void SetSize(int width, int height);
    static void SetPixelDensity(float pixelsPerPoint);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();
};

}  // namespace platform
