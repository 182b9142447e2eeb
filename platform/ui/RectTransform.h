#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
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
//
// Every change goes through the setters: they tell the layout what to lay out again (a
// changed size lays out the subtree and whatever measures it, a move only what measures
// it) and keep the extent of the subtree that drawing and hit tests cull with.
class RectTransform : public Component {
public:
    RectTransform() {
        DeclareHooks(Hooks::None);
        MarkAsPlacement();
    }
    ~RectTransform() override;
    std::string TypeName() const override { return "RectTransform"; }

    // The rectangle of an object, if it has one.
    static RectTransform* Of(const Object& object) {
        return static_cast<RectTransform*>(object.Placement());
    }

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    Vec2 SizeDelta() const { return sizeDelta; }
    Vec2 LocalScale() const { return localScale; }
    // Degrees, clockwise, drawn about the pivot; ignored by hit tests.
    float Rotation() const { return rotation; }

    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    void SetSizeDelta(Vec2 value);
    void SetLocalScale(Vec2 value);
    void SetRotation(float degrees);
    // One axis (0 x, 1 y) of the anchors and size, as a layout group places its children.
    void SetAxisPlacement(int axis, float anchor, float size, float position);
    void SetSizeDeltaOnAxis(int axis, float value);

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
        // A rectangle given in this frame's own units, relative to its top left, on the canvas.
        Rect Map(const Rect& local) const {
            return {origin.x + local.x * scale.x, origin.y + local.y * scale.y,
                    local.width * scale.x, local.height * scale.y};
        }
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
    // may be destroyed (they are freed only after the next scan): check IsDestroyed().
    struct Links {
        // Drawing order; outlines last.
        std::span<Graphic* const> Graphics() const {
            return graphicCount <= few.size() ? std::span<Graphic* const>(few.data(), graphicCount)
                                              : std::span<Graphic* const>(many);
        }
        void AddGraphic(Graphic* graphic, bool last);

        LayoutGroup* group = nullptr;
        ContentSizeFitter* fitter = nullptr;
        LayoutElement* element = nullptr;
        Text* text = nullptr;
        Canvas* canvas = nullptr;
        Mask* mask = nullptr;
        Selectable* selectable = nullptr;
        InputField* inputField = nullptr;
        ScrollRect* scrollRect = nullptr;

    private:
        // Most objects draw one or two things: kept here, not in a list of their own.
        std::array<Graphic*, 3> few{};
        std::vector<Graphic*> many;
        std::uint8_t graphicCount = 0;
        std::uint8_t outlines = 0;
    };
    const Links& GetLinks() const {
        if (linkedVersion != GetObject().ComponentsVersion()) {
            RefreshLinks();
        }
        return links;
    }

    // How far the drawing of this subtree reaches, in this rectangle's own units relative
    // to its top left, for a rectangle of `size`: its own rectangle (the circle around it
    // when rotated) and its active children's reach; a mask holds what lies under it.
    // Kept until something in the subtree changes or the size differs.
    const Rect& Reach(Vec2 size) const;
    // How far the children's reach goes beyond their own rectangles at most, per axis
    // (valid with Reach), so a group can find its visible children by their rectangles.
    Vec2 ChildOverhang() const { return childOverhang; }

    // Nothing changed since the last layout pass placed its children.
    bool LayoutIsCurrent() const { return !layoutStale; }

    // The layout inputs of another component of this object changed (a LayoutElement's
    // sizes, a group's spacing, a text): its subtree and what measures it are laid out again.
    static void LayoutInputChanged(const Object& object);
    // The object was shown (a canvas): what was put off under it while hidden is laid out.
    static void Unpark(const Object& object);

protected:
    void OnTreeChanged(TreeChange change) override;

private:
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotation = 0;

    friend class LayoutRebuilder;
    friend class LayoutPass;

    void RefreshLinks() const;
    // This rectangle's size or what it measures changed.
    void SizeChanged();
    // It moved or turned in its parent: only what measures it lays out again.
    void PlacementChanged();
    // The drawing's extent changed here: this subtree's and every ancestor's.
    void ReachChanged();
    bool MeasuresChildren() const;
    void UnparkSelf();
    void MarkSubtreeStale();

    mutable Links links;
    mutable std::uint32_t linkedVersion = ~0u;
    mutable Frame walkFrame;
    mutable std::uint64_t walkStamp = 0;

    // Layout state, kept by the layout pass.
    // The size at the last layout pass (for OnLayoutChanged); negative before the first.
    Vec2 lastLayoutSize{-1, -1};
    // Its own sizes or the placing of its children must be computed again.
    bool layoutStale = true;
    // Waiting in the layout pass's list of subtrees to lay out or to check.
    bool layoutQueued = false;
    // A layout under it was put off while it was inactive or outside a canvas.
    bool layoutParked = false;
    // The layout pass that last laid it out or checked its size.
    std::uint32_t layoutVisit = 0;

    mutable Rect reach;
    mutable Vec2 reachSize{-1, -1};
    mutable Vec2 childOverhang;
    mutable bool reachStale = true;
};

// Axis access for layout code: 0 is x, 1 is y.
inline float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace platform
