/*
 * A layout group that keeps a gap and a preferred size for one line of children; PreferredSize
 * returns the stored value without measuring anew.
 */
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    // Runs after the base class's constructor, so this replaces whatever default the base gives.
    HorizontalLayoutGroup() { childForceExpandWidth = false; }
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { Assign(spacing, value); }
    Vec2 PreferredSize() const override { return preferred; }
    void Measure() override;
    void Arrange() override;
    void CalculateAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) override;
    void SetAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) override;

private:
    float spacing = 0;

    Vec2 preferred;
};

}  // namespace platform
