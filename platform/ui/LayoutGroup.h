#pragma once

#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Insets.h"

namespace platform {

class RectTransform;

// One child of a group as the layout pass measured it.
struct LayoutChild {
    RectTransform* rect = nullptr;
    Vec2 size;  // its current size
    Vec2 min;
    Vec2 preferred;
    Vec2 flexible;
};

// Places the active children of its object. Groups are measured bottom-up and arranged
// top-down in the frame's one layout pass, so nested content sizes settle in one frame.
// Horizontal sizes settle before vertical ones, so wrapped text knows its width.
// Settings change through the setters, which lay the group out again.
class LayoutGroup : public Component {
public:
    LayoutGroup() { DeclareHooks(Hooks::None); }

    const Insets& Padding() const { return padding; }
    TextAlignment ChildAlignment() const { return childAlignment; }
    bool ChildControlWidth() const { return childControlWidth; }
    bool ChildControlHeight() const { return childControlHeight; }
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return childForceExpandHeight; }
    void SetPadding(Insets value);
    void SetChildAlignment(TextAlignment value);
    void SetChildControlWidth(bool value);
    void SetChildControlHeight(bool value);
    void SetChildForceExpandWidth(bool value);
    void SetChildForceExpandHeight(bool value);

    // Computed by the layout pass: what the group needs for its children.
    virtual Vec2 PreferredSize() const = 0;
    Vec2 MinSize() const { return minSize; }
    Vec2 FlexibleSize() const { return flexibleSize; }
    // Measure: the group's sizes from its subtree, now. Arrange: lays the subtree out now.
    virtual void Arrange() = 0;
    virtual void Measure() = 0;
    // Runs the layout of this group's subtree now.
    void SetLayoutVertical();
    void SetLayoutHorizontal();

    // The layout pass's steps for one axis (0 x, 1 y), given the measured children and
    // the group's own size: compute the group's sizes, then place the children.
    virtual void CalculateAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) = 0;
    virtual void SetAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) = 0;
    // Whether the group sets its children's size along an axis, and stretches them.
    virtual bool ControlsSize(int axis) const;
    virtual bool ForceExpands(int axis) const;

    // The children the last layout pass placed, in order, when it placed every child that
    // takes part (none ignores the layout); valid while the group's rectangle is not stale.
    struct Arrangement {
        std::vector<RectTransform*> children;
        bool complete = false;
        // Their rectangles follow one another along x / y (neither overlapping the next
        // nor coming back), so the visible ones can be found by position.
        bool orderedX = false;
        bool orderedY = false;
    };
    const Arrangement& LastArrangement() const { return arrangement; }
    // Called by the layout pass once the group has placed its children.
    void RecordArrangement(std::span<const LayoutChild> children, bool complete, Vec2 ownSize);

protected:
    Insets padding;
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    // Whether the group sets its children's widths / heights (to their preferred sizes,
    // or to the full extent on the cross axis when the force-expand flag is on).
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    // The group's settings changed: its subtree lays out again.
    void SettingsChanged();
    template <class T>
    void Assign(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            SettingsChanged();
        }
    }
    // The shared rules of the vertical and horizontal groups.
    void CalculateLine(int axis, bool isVertical, float spacing,
                       std::span<const LayoutChild> children, Vec2& preferred);
    void SetLine(int axis, bool isVertical, float spacing, std::span<const LayoutChild> children,
                 Vec2 ownSize, Vec2 preferred) const;
    float StartOffset(int axis, float requiredWithoutPadding, Vec2 ownSize) const;
    float AlignmentOnAxis(int axis) const;
    float PaddingOnAxis(int axis) const;
    // Puts a child at `position` along the axis, from the group's top / left edge.
    static void SetChildAlongAxis(const LayoutChild& child, int axis, float position, float size);

    Vec2 minSize;
    Vec2 flexibleSize;

private:
    Arrangement arrangement;
};

}  // namespace platform
