#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class DrawContext;
class RectTransform;

// A scroll view: `content` moves inside `viewport` (which clips it; the scroll view's own
// rectangle when unset). Dragging and the mouse wheel scroll it with the same inertia (a
// notch of the wheel glides `scrollSensitivity` units, about three lines of body text); the
// content stays within the viewport. While it moves, and for a moment after, a thin
// indicator along the view's edge shows where the view is in the content, then fades. The
// normalised position runs from 1 (top) to 0 (bottom) vertically and 0 (left) to 1 (right)
// horizontally; content no taller than the viewport counts as 1 (no wider: 0). onValueChanged fires
// whenever it moves, at once: drags, inertia, the wheel, SetVerticalNormalizedPosition, and content
// resized by the layout. A positive wheel delta scrolls towards the top.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ScrollRect() { DeclareHooks(Hooks::Shown | Hooks::Hidden | Hooks::Frame); }
    std::string TypeName() const override { return "ScrollRect"; }
    ~ScrollRect() override;
    void OnShown() override;
    void OnHidden() override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;
    void OnFrame() override;

    Weak<RectTransform> content;
    Weak<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Units one wheel notch moves the content.
    float scrollSensitivity = 64;
    bool showIndicator = true;

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);  // notifies
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);  // notifies
    Vec2 NormalizedPosition() const;
    void StopMovement();
    // Moves the content the least that brings `target` (canvas units) inside the view, with
    // a small margin; a target taller than the view shows its top.
    void ScrollIntoView(const Rect& target);
    bool IsDragging() const { return dragging; }
    Vec2 Velocity() const { return velocity; }

    // Run by the layout pass after it resized things: keeps the content in view and
    // reports a position that the resize changed.
    void AfterLayout();

    Event<Vec2> onValueChanged;

    // The scroll indicator, drawn over the view by the UI's drawing walk.
    void DrawIndicator(DrawContext& context) const;
    // 1 while the user moves the view and shortly after, then fading to 0.
    float IndicatorOpacity() const;

    static constexpr double kIndicatorHoldSeconds = 0.6;
    static constexpr double kIndicatorFadeSeconds = 0.4;

private:
    // Moves the content by a canvas-unit delta, clamped; returns the part applied.
    Vec2 MoveContentBy(Vec2 delta);
    // The same, as the user's doing: the indicator shows.
    Vec2 UserMove(Vec2 delta);
    void Clamp();
    void NotifyIfMoved();
    Rect ViewRect() const;
    Vec2 velocity;
    Vec2 dragSinceFrame;
    bool dragging = false;
    Vec2 lastNotified{-1, -1};
    double lastUserMove = -1e9;  // unscaled time
};

}  // namespace platform
