#pragma once

#include "platform/core/Component.h"

namespace platform {

// Clips everything under its object to its rectangle (scroll view viewports).
class Mask : public Component {
public:
    std::string TypeName() const override { return "Mask"; }
};

}  // namespace platform
