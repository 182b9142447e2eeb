#pragma once

#include "platform/core/Component.h"

namespace platform {

// Clips everything under its object to its rectangle (scroll view viewports), in drawing
// and in hit tests: a part clipped away takes no taps.
class Mask : public Component {
public:
    Mask() { DeclareHooks(Hooks::None); }
    std::string TypeName() const override { return "Mask"; }
};

}  // namespace platform
