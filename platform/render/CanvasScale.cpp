/*
 * Derives one scale from the screen and the reference size, then the canvas size from that scale.
 */
#include "platform/render/CanvasScale.h"

#include <algorithm>

#include "platform/core/Screen.h"

namespace platform {

float CanvasScale::Factor() {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    // A turned phone lays the same units out the other way round.
    bool landscape = Screen::Orientation() == ScreenOrientation::LandscapeLeft;
    float referenceWidth = landscape ? kReferenceHeight : kReferenceWidth;
    float referenceHeight = landscape ? kReferenceWidth : kReferenceHeight;
    // The tighter side decides: 780 × 1000 in portrait gives min(2, 1.185), so Size() is about 658
    // × 844.
    float scale = std::min(w / referenceWidth, h / referenceHeight);
    return scale > 0 ? scale : 1;
}

Vec2 CanvasScale::Size() {
    float scale = Factor();
    return {static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

}  // namespace platform
