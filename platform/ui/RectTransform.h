#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Insets.h"

namespace platform {

class Canvas;
class ContentSizeFitter;
class Graphic;
class InputField;
class LayoutElement;
class LayoutGroup;
class Mask;
class ScrollRect;
class Selectable;
class Text;

// The rectangle of a UI object, relative to its parent's rectangle. Coordinates run from
// the top left, y downwards. Anchors and pivot are fractions of the parent (0,0 top left,
// 1,1 bottom right); `anchoredPosition` moves the pivot away from its anchor point and
// `sizeDelta` is the size beyond the anchors' span (the plain size when both anchors meet).
// A rectangle without a parent rectangle (a canvas root) covers the whole canvas.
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

    // Fills the parent inside `margins`.
    void SetStretch(Insets margins = {});
    // A fixed-size box at an anchor point of the parent (both anchors and the pivot there).
    void SetFixed(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
    // Stretched across the parent inside the left and right margins, with a fixed height at
    // the top margin (pivot at the top edge, so a height set later grows downwards); the
    // bottom margin does not apply.
    void SetTopStretch(Insets margins, float height);
    void SetSize(Vec2 size);  // sizeDelta for the non-stretched axes
    // The actual height / width, on stretched axes too (sizeDelta absorbs the anchors' span).
    void SetHeight(float height);
    void SetWidth(float width);
    // axis 0 is x, 1 is y; the size in the parent's units, whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in canvas units (scale applied; rotation not).
    Rect WorldRect() const;
    // Size in the parent's units before scale.
    Vec2 Size() const;
    // Size for a parent of the given size.
    Vec2 SizeIn(Vec2 parentSize) const;
    RectTransform* ParentRect() const;

    // Where a rectangle lies on the canvas: its top left, the scale it is drawn with (its
    // own and its ancestors'), and its unscaled size. Tree walks (layout, drawing, hit
    // tests) compute these top-down instead of walking up for every rectangle.
    struct Frame {
        Vec2 origin;
        Vec2 scale{1, 1};
        Vec2 size;
        Rect ToRect() const { return {origin.x, origin.y, size.x * scale.x, size.y * scale.y}; }
    };
    static Frame CanvasFrame();
    Frame FrameIn(const Frame& parent) const;
    Frame WorldFrame() const;

    // While a walk runs, WorldRect() and WorldFrame() answer from the frame the walk
    // computed, so a graphic that asks for its rectangle while being drawn costs nothing.
    static void BeginWalk();
    static void EndWalk();
    void RememberWalkFrame(const Frame& frame) const;

    // The components of this object that the per-frame passes need, found by one scan
    // when the object's components change rather than searched for every frame. Entries
    // may be destroyed (they are freed only at the next scan): check IsDestroyed().
    struct Links {
        std::vector<std::shared_ptr<Graphic>> graphics;  // drawing order; outlines last
        std::shared_ptr<LayoutGroup> group;
        std::shared_ptr<ContentSizeFitter> fitter;
        std::shared_ptr<LayoutElement> element;
        std::shared_ptr<Text> text;
        std::shared_ptr<Canvas> canvas;
        std::shared_ptr<Mask> mask;
        std::shared_ptr<Selectable> selectable;
        std::shared_ptr<InputField> inputField;
        std::shared_ptr<ScrollRect> scrollRect;
    };
    const Links& GetLinks() const;
    // Called by the linked components when they are created.
    void RefreshLinks() const;
    static void RefreshLinksOf(Object& object);

    // The size at the last layout pass (for OnLayoutChanged); negative before the first.
    Vec2 lastLayoutSize{-1, -1};

protected:
    void OnCreated() override;

private:
    mutable Links links;
    mutable std::size_t linkedCount = 0;
    mutable const Component* linkedLast = nullptr;
    mutable Frame walkFrame;
    mutable std::uint64_t walkStamp = 0;
};

// Axis access for layout code: 0 is x, 1 is y.
inline float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace platform
