/*
 * Keeps one process-wide callback that says where the canvas stands, asks it afresh on every
 * Current(), and maps output pixels into canvas units.
 */
#include "platform/render/CanvasPlacement.h"

#include <utility>

namespace platform {

namespace {
std::function<CanvasPlacement()>& Provider() {
    static std::function<CanvasPlacement()> provider;
    return provider;
}
}  // namespace

CanvasPlacement CanvasPlacement::Current() {
    CanvasPlacement placement;
    if (const auto& provider = Provider()) {
        placement = provider();
    }
    // ToCanvas divides by this, so a zero or negative scale becomes 1.
    if (placement.pixelsPerUnit <= 0) {
        placement.pixelsPerUnit = 1;
    }
    return placement;
}

void CanvasPlacement::Install(std::function<CanvasPlacement()> provider) {
    Provider() = std::move(provider);
}

Vec2 CanvasPlacement::ToCanvas(Vec2 pixels) const {
    return {(pixels.x - origin.x) / pixelsPerUnit, (pixels.y - origin.y) / pixelsPerUnit};
}

}  // namespace platform
