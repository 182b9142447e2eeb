/*
 * Lays children out from top to bottom: both axis passes delegate to shared line helpers with the
 * vertical flag set and the same `preferred`, while Measure and Arrange run LayoutRebuilder on
 * this object.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform {

void VerticalLayoutGroup::Measure() {
    LayoutRebuilder::MeasureSubtree(GetObject());
}

void VerticalLayoutGroup::Arrange() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

void VerticalLayoutGroup::CalculateAxis(int axis, std::span<const LayoutChild> children, Vec2) {
    CalculateLine(axis, true, spacing, children, preferred);
}

void VerticalLayoutGroup::SetAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) {
    SetLine(axis, true, spacing, children, ownSize, preferred);
}

}  // namespace platform
