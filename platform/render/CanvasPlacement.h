#pragma once

#include <functional>

#include "platform/core/Math.h"

namespace platform {

// Where the UI's canvas stands on the output: how many pixels a canvas unit is and where
// the canvas's top left is, in pixels. The UI layer installs the answer (its canvas policy:
// the phone's column, centred); the renderer draws with it and the window maps the mouse
// through it, without either knowing the UI.
struct CanvasPlacement {
    float pixelsPerUnit = 1;
    Vec2 origin;

    // The installed placement, or one unit per pixel at the top left before any is.
    static CanvasPlacement Current();
    static void Install(std::function<CanvasPlacement()> provider);
    // A point on the output, in pixels, in canvas units.
    Vec2 ToCanvas(Vec2 pixels) const;
};

}  // namespace platform
