#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// The rectangle of a UI object, relative to its parent's rectangle. Coordinates run from
// the top left, y downwards. Anchors and pivot are fractions of the parent (0,0 top left,
// 1,1 bottom right); `anchoredPosition` moves the pivot away from its anchor point and
// `sizeDelta` is the size beyond the anchors' span (the plain size when both anchors meet).
class RectTransform : public Component {
public:
    std::string TypeName() const override { return "RectTransform"; }

    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotation = 0;  // degrees, clockwise, drawn about the pivot; ignored by hit tests

    // Fills the parent, inset by the given margins.
    void SetStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // A fixed-size box at an anchor point of the parent (both anchors and the pivot there).
    void SetFixed(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
    // Stretched horizontally across the parent with a fixed height, at `top`.
    void SetTopStretch(float top, float height, float left = 0, float right = 0);
    void SetSize(Vec2 size);  // sizeDelta for the non-stretched axes
    void SetHeight(float height);
    void SetWidth(float width);

    // The rectangle in canvas units (scale applied; rotation not).
    Rect WorldRect() const;
    // Size in the parent's units before scale.
    Vec2 Size() const;
    RectTransform* ParentRect() const;
};

}  // namespace platform
