#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform
class ImageUrl;

// A small radial fill indicator: a ring filled clockwise from the top to `fillValue` percent,
// with a handler that turns to the fill's end. Whoever shows it sets `fillValue` (the video
// player sweeps it while the video buffers).
class CircleFillHandler : public platform::Component {
public:
    std::string TypeName() const override { return "CircleFillHandler"; }

    // 0 .. 100.
    float fillValue = 0;
    // The radially filled ring.
    platform::Weak<platform::Image> circleFillImage;
    // Turned by the fill: the handler with it (its knob stays at the fill's end), the edge
    // the other way from half a turn.
    platform::Weak<platform::RectTransform> handlerEdgeImage;
    platform::Weak<platform::RectTransform> fillHandler;
    // A picture in the ring, when the layout gives it one.
    platform::Weak<ImageUrl> ico;

    // The angles for a fill of 0 .. 1, in degrees counter-clockwise (the screen's axis
    // pointing at the viewer); the engine turns clockwise, so they are applied negated.
    static float HandlerAngle(float fill) { return -(fill * 360); }
    static float EdgeAngle(float fill) { return fill * 360 - 180; }

protected:
    void OnFrame() override;
};
