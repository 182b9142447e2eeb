#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class RectTransform;

// A scroll view: `content` moves inside `viewport` (which clips it; the scroll view's own
// rectangle when unset). Dragging with inertia and the mouse wheel scroll it; the content
// stays within the viewport. The normalised position runs from 1 (top) to 0 (bottom)
// vertically and 0 (left) to 1 (right) horizontally; content no taller than the viewport
// counts as 1 (no wider: 0). onValueChanged fires whenever it moves, at once: drags,
// inertia, the wheel, SetVerticalNormalizedPosition, and content resized by the layout.
// A positive wheel delta scrolls towards the top.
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
    float scrollSensitivity = 40;

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);  // notifies
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);  // notifies
    Vec2 NormalizedPosition() const;
    void StopMovement();
    bool IsDragging() const { return dragging; }
    Vec2 Velocity() const { return velocity; }

    // Run by the layout pass after it resized things: keeps the content in view and
    // reports a position that the resize changed.
    void AfterLayout();

    Event<Vec2> onValueChanged;

private:
    // Moves the content by a canvas-unit delta, clamped; returns the part applied.
    Vec2 MoveContentBy(Vec2 delta);
    void Clamp();
    void NotifyIfMoved();
    Rect ViewRect() const;
    Vec2 velocity;
    Vec2 dragSinceFrame;
    bool dragging = false;
    Vec2 lastNotified{-1, -1};
};

}  // namespace platform
