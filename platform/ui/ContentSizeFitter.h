#pragma once

#include "platform/core/Component.h"

namespace platform {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle from its content (a layout group, a text, or else the extent of
// its children), growing away from its pivot.
class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() { DeclareHooks(Hooks::None); }
    std::string TypeName() const override { return "ContentSizeFitter"; }
    FitMode HorizontalFit() const { return horizontalFit; }
    FitMode VerticalFit() const { return verticalFit; }
    void SetHorizontalFit(FitMode value);
    void SetVerticalFit(FitMode value);
    // Applies the fit now (the immediate recompute of the layout of this subtree).
    void SetLayoutVertical();
    void SetLayoutHorizontal();
    FitMode FitOnAxis(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Assign(FitMode& field, FitMode value);
};

}  // namespace platform
