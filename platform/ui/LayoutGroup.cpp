/*
 * Implements the line layout that vertical and horizontal groups share. CalculateLine adds up what
 * the children need on one axis; SetLine then compares those totals with the group's real size and
 * gives each child a position and size through SetChildAlongAxis. The totals travel in minSize,
 * flexibleSize and the caller's preferred size, so CalculateLine has to run before SetLine for the
 * same axis. RecordArrangement comes last, once both axes are placed, and keeps the result for
 * lookups by position.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void LayoutGroup::SettingsChanged() {
    if (!IsDestroyed()) {
        RectTransform::LayoutInputChanged(GetObject());
    }
}

void LayoutGroup::SetPadding(Insets value) {
    Assign(padding, value);
}
void LayoutGroup::SetChildAlignment(TextAlignment value) {
    Assign(childAlignment, value);
}
void LayoutGroup::SetChildControlWidth(bool value) {
    Assign(childControlWidth, value);
}
void LayoutGroup::SetChildControlHeight(bool value) {
    Assign(childControlHeight, value);
}
void LayoutGroup::SetChildForceExpandWidth(bool value) {
    Assign(childForceExpandWidth, value);
}
void LayoutGroup::SetChildForceExpandHeight(bool value) {
    Assign(childForceExpandHeight, value);
}

void LayoutGroup::RecordArrangement(std::span<const LayoutChild> children, bool complete,
                                    Vec2 ownSize) {
    arrangement.children.clear();
    arrangement.complete = complete;
    arrangement.orderedX = true;
    arrangement.orderedY = true;
    // A frame at the origin with the group's own size, so the rectangles compared below don't
    // depend on where the group stands.
    const RectTransform::Frame local{{0, 0}, {1, 1}, ownSize};
    Rect previous{};
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* rect = children[i].rect;
        arrangement.children.push_back(rect);
        Rect r = rect->FrameIn(local).ToRect();
        // Both edges must not go back: a span of 0 to 30 followed by 10 to 20 clears the flag, as
        // 20 is less than 30. Once cleared, a flag stays so for this record.
        if (i > 0) {
            arrangement.orderedX = arrangement.orderedX && r.x >= previous.x &&
                                   r.x + r.width >= previous.x + previous.width;
            arrangement.orderedY = arrangement.orderedY && r.y >= previous.y &&
                                   r.y + r.height >= previous.y + previous.height;
        }
        previous = r;
    }
}

// Rebuilds both axes, just as SetLayoutHorizontal does, and runs the layout hooks before
// returning.
void LayoutGroup::SetLayoutVertical() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

void LayoutGroup::SetLayoutHorizontal() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

bool LayoutGroup::ControlsSize(int axis) const {
    return axis == 0 ? childControlWidth : childControlHeight;
}

bool LayoutGroup::ForceExpands(int axis) const {
    return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
}

float LayoutGroup::PaddingOnAxis(int axis) const {
    return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

// Reads the enum as a 3 by 3 grid, row by row, so its order matters: value 5 gives 5 % 3 = 2, or
// 1.0 on x, and 5 / 3 = 1, or 0.5 on y.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int index = static_cast<int>(childAlignment);
    int step = axis == 0 ? index % 3 : index / 3;
    return static_cast<float>(step) * 0.5f;
}

// With size 200, padding 10 on both sides and 100 required, the surplus is 80; centred, the
// content starts at 10 + 40 = 50. A negative surplus moves the start back in the same way.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding, Vec2 ownSize) const {
    float required = requiredWithoutPadding + PaddingOnAxis(axis);
    float surplus = AxisOf(ownSize, axis) - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(const LayoutChild& child, int axis, float position,
                                    float size) {
    RectTransform& r = *child.rect;
    // The last argument is where the pivot lands: position 10, size 40 and pivot 0.5 give 30.
    r.SetAxisPlacement(axis, 0, size, position + size * AxisOf(r.Pivot(), axis));
}

namespace {
struct ChildSizes {
    float min;
    float preferred;
    float flexible;
};

ChildSizes SizesOf(const LayoutChild& child, int axis, bool controlSize, bool forceExpand) {
    ChildSizes s{};
    if (controlSize) {
        s = {AxisOf(child.min, axis), AxisOf(child.preferred, axis), AxisOf(child.flexible, axis)};
    } else {
        // A child the group does not size keeps its own size.
        s = {AxisOf(child.size, axis), AxisOf(child.size, axis), 0};
    }
    // Raises the weight to at least 1, so a child that asks for 2 still gets twice the share.
    if (forceExpand) {
        s.flexible = std::max(s.flexible, 1.0f);
    }
    return s;
}
}  // namespace

void LayoutGroup::CalculateLine(int axis, bool isVertical, float spacing,
                                std::span<const LayoutChild> children, Vec2& preferred) {
    float pad = PaddingOnAxis(axis);
    bool control = ControlsSize(axis);
    bool expand = ForceExpands(axis);
    // True for x in a vertical group and for y in a horizontal one: there children lie side by
    // side, so the largest counts instead of the sum.
    bool crossAxis = isVertical != (axis == 1);
    float totalMin = pad;
    float totalPreferred = pad;
    float totalFlexible = 0;
    for (const LayoutChild& child : children) {
        ChildSizes s = SizesOf(child, axis, control, expand);
        if (crossAxis) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPreferred = std::max(s.preferred + pad, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // Each child added one spacing, but gaps lie only between children: with padding 20, children
    // of 30 and 50 and spacing 10, 20 + 40 + 60 - 10 = 110. An empty group needs just its padding.
    if (!crossAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    AxisOf(minSize, axis) = totalMin;
    AxisOf(preferred, axis) = std::max(totalMin, totalPreferred);
    AxisOf(flexibleSize, axis) = totalFlexible;
}

void LayoutGroup::SetLine(int axis, bool isVertical, float spacing,
                          std::span<const LayoutChild> children, Vec2 ownSize,
                          Vec2 preferred) const {
    float size = AxisOf(ownSize, axis);
    bool control = ControlsSize(axis);
    bool expand = ForceExpands(axis);
    float alignment = AlignmentOnAxis(axis);
    bool crossAxis = isVertical != (axis == 1);
    if (crossAxis) {
        float inner = size - PaddingOnAxis(axis);
        for (const LayoutChild& child : children) {
            ChildSizes s = SizesOf(child, axis, control, expand);
            // With size 200 and padding 20, a flexible child gets min(180, 200) = 180 and a fixed
            // one its preferred 50. The minimum wins even if it overflows the padding.
            float upper = s.flexible > 0 ? size : s.preferred;
            float required = std::max(s.min, std::min(inner, upper));
            float start = StartOffset(axis, required, ownSize);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float own = AxisOf(child.size, axis);
                // The child keeps its own size and is aligned within the slot: 40 in a slot of
                // 180, centred, moves by 70.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }
    float position = axis == 0 ? padding.left : padding.top;
    float totalMin = AxisOf(minSize, axis);
    float totalPreferred = AxisOf(preferred, axis);
    float totalFlexible = AxisOf(flexibleSize, axis);
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With no flexible child to take the surplus, the line moves as a whole; otherwise the
        // line starts at the padding and a surplus of 60 over weights 1 and 2 adds 20 and 40.
        if (totalFlexible == 0) {
            position = StartOffset(axis, totalPreferred - PaddingOnAxis(axis), ownSize);
        } else {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float lerp = 0;
    // Equal totals would divide by zero. Otherwise size 150 between 100 and 200 gives 0.5, so each
    // child sits halfway between minimum and preferred; below 100 children stay at their minimum
    // and run past the end.
    if (totalMin != totalPreferred) {
        lerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (const LayoutChild& child : children) {
        ChildSizes s = SizesOf(child, axis, control, expand);
        float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, position, childSize);
        } else {
            float own = AxisOf(child.size, axis);
            SetChildAlongAxis(child, axis, position + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the child's own size, so an unsized child doesn't shift the
        // ones after it.
        position += childSize + spacing;
    }
}

}  // namespace platform
