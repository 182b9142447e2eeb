#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"

namespace platform {

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Places the active children of its object. Groups are measured bottom-up and arranged
// top-down in the frame's one layout pass, so nested content sizes settle in one frame.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    // Whether the group sets its children's widths / heights (to their preferred sizes,
    // or to the full extent on the cross axis when the force-expand flag is on).
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    // Computed by the layout pass: what the group needs for its children.
    virtual Vec2 PreferredSize() const = 0;
    virtual void Arrange() = 0;
    virtual void Measure() = 0;
    // Runs the layout of this group's subtree now.
    void SetLayoutVertical();
    void SetLayoutHorizontal();
};

}  // namespace platform
