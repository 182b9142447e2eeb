#pragma once

#include "platform/core/Component.h"

namespace platform {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle from its content (a layout group, a text, or its children).
class ContentSizeFitter : public Component {
public:
    std::string TypeName() const override { return "ContentSizeFitter"; }
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    // Applies the fit now (the immediate recompute of the layout).
    void SetLayoutVertical();
    void SetLayoutHorizontal();
};

}  // namespace platform
