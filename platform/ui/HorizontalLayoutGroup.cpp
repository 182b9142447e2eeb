/*
 * Lays out children along one line by handing its spacing and the shared preferred size to the
 * base class: CalculateAxis passes them to CalculateLine, SetAxis to SetLine. Measure and Arrange
 * instead start LayoutRebuilder on the group's own object.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform {

void HorizontalLayoutGroup::Measure() {
    LayoutRebuilder::MeasureSubtree(GetObject());
}

void HorizontalLayoutGroup::Arrange() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

void HorizontalLayoutGroup::CalculateAxis(int axis, std::span<const LayoutChild> children, Vec2) {
    CalculateLine(axis, false, spacing, children, preferred);
}

void HorizontalLayoutGroup::SetAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) {
    SetLine(axis, false, spacing, children, ownSize, preferred);
}

}  // namespace platform
