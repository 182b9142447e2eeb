#pragma once

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class RectTransform;

// A scroll view: `content` moves inside `viewport` (which clips it). Dragging with
// inertia and the mouse wheel scroll it. The normalised position runs from 1 (top) to
// 0 (bottom) vertically and 0 (left) to 1 (right) horizontally; onValueChanged fires
// whenever it moves.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    std::string TypeName() const override { return "ScrollRect"; }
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
    Vec2 NormalizedPosition() const;
    void StopMovement();

    Event<Vec2> onValueChanged;

private:
    void MoveContentBy(Vec2 delta);
    void Clamp();
    Vec2 velocity;
    bool dragging = false;
    Vec2 lastNotified{-1, -1};
};

}  // namespace platform
