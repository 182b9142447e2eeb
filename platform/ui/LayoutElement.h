#pragma once

#include "platform/core/Component.h"

namespace platform {

// Overrides the sizes a layout group reads from an object (negative: not set).
class LayoutElement : public Component {
public:
    LayoutElement() { DeclareFrameHooks(FrameHooks::None); }
    std::string TypeName() const override { return "LayoutElement"; }
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

protected:
    void OnCreated() override;
};

}  // namespace platform
