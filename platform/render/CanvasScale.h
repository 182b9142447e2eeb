#pragma once

#include "platform/core/Math.h"

namespace platform {

// The phone-sized reference every canvas is laid out in, and how many pixels one of its units
// takes on the current screen. The canvases lay out by it and the renderer draws by it.
class CanvasScale {
public:
    static constexpr float kReferenceWidth = 390;
    static constexpr float kReferenceHeight = 844;

    // Pixels per canvas unit: the reference fitted inside the screen, never 0.
    static float Factor();
    // The canvas size in units for the current screen (width 390 in portrait).
    static Vec2 Size();
};

}  // namespace platform
