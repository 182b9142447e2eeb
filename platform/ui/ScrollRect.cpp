/*
 * Moves a content rectangle behind a viewport and keeps it there. Drags, glide frames and
 * scrolling to a target go through UserMove, which also wakes the indicator, into MoveContentBy;
 * the normalised setters call MoveContentBy directly and leave the indicator alone. MoveContentBy
 * shifts the content, lets Clamp pull it back into range, then lets NotifyIfMoved raise the event.
 * The wheel normally only adds to the velocity that OnFrame spends, and a drag feeds the same
 * velocity, so releasing it carries on as a glide. After a layout pass, AfterLayout clamps and
 * notifies again because sizes may have changed.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTheme.h"

namespace platform {

namespace {
// An overflow up to this counts as content that fits, which also keeps the position getters from
// dividing by zero.
constexpr float kEpsilon = 0.01f;
// Space kept between a control scrolled into view and the view's edge.
constexpr float kIntoViewMargin = 8;
constexpr float kIndicatorThickness = 3;
constexpr float kIndicatorInset = 2;
constexpr float kIndicatorMinLength = 24;
constexpr std::uint8_t kIndicatorAlpha = 150;
// Below this step a frame the tail of a glide no longer counts as moving for the indicator.
constexpr float kVisibleMove = 0.25f;

// Canvas units; zero or negative when the content fits the view on that axis.
float Overflow(const Rect& content, const Rect& view, int axis) {
    return axis == 0 ? content.width - view.width : content.height - view.height;
}
}  // namespace

// Taken off the layout's list here as well as in OnHidden, so the list does not keep a destroyed
// view.
ScrollRect::~ScrollRect() {
    LayoutRebuilder::RemoveScrollView(*this);
}

void ScrollRect::OnShown() {
    LayoutRebuilder::AddScrollView(*this);
}

// Drag and glide state is dropped so that showing the view again does not resume an old movement.
void ScrollRect::OnHidden() {
    LayoutRebuilder::RemoveScrollView(*this);
    dragging = false;
    velocity = {};
    dragSinceFrame = {};
}

Rect ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) {
        return v->WorldRect();
    }
    RectTransform* own = GetObject().GetComponent<RectTransform>();
    return own != nullptr ? own->WorldRect() : Rect{};
}

float ScrollRect::VerticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return 1;
    }
    Rect cr = c->WorldRect();
    Rect vr = ViewRect();
    float overflow = Overflow(cr, vr, 1);
    if (overflow <= kEpsilon) {
        return 1;
    }
    // With a view of 200 over content of 500 the overflow is 300; a view starting 75 below the
    // content's top gives 1 - 75 / 300 = 0.75.
    return std::clamp(1 - (vr.y - cr.y) / overflow, 0.0f, 1.0f);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return 0;
    }
    Rect cr = c->WorldRect();
    Rect vr = ViewRect();
    float overflow = Overflow(cr, vr, 0);
    if (overflow <= kEpsilon) {
        return 0;
    }
    return std::clamp((vr.x - cr.x) / overflow, 0.0f, 1.0f);
}

Vec2 ScrollRect::NormalizedPosition() const {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

// The inverse of the getter: with an overflow of 300, a value of 0.75 puts the content's top 75
// above the view's. Any glide is stopped first, or it would carry the content away from the
// requested place.
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    velocity = {};
    Rect cr = c->WorldRect();
    Rect vr = ViewRect();
    float overflow = std::max(0.0f, Overflow(cr, vr, 1));
    float top = vr.y - (1 - std::clamp(value, 0.0f, 1.0f)) * overflow;
    MoveContentBy({0, top - cr.y});
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    velocity = {};
    Rect cr = c->WorldRect();
    Rect vr = ViewRect();
    float overflow = std::max(0.0f, Overflow(cr, vr, 0));
    float left = vr.x - std::clamp(value, 0.0f, 1.0f) * overflow;
    MoveContentBy({left - cr.x, 0});
}

void ScrollRect::StopMovement() {
    velocity = {};
}

void ScrollRect::ScrollIntoView(const Rect& target) {
    if (content.Get() == nullptr) {
        return;
    }
    Rect vr = ViewRect();
    // Shift along one axis. For a view from 0 to 200, a target at 190 with size 30 ends at 220 and
    // gives 200 - 8 - 220 = -28. The clamp in MoveContentBy may shorten the shift at the content's
    // edges.
    auto shift = [](float start, float size, float viewStart, float viewSize) {
        if (start < viewStart || size > viewSize) {
            return viewStart + kIntoViewMargin - start;
        }
        if (start + size > viewStart + viewSize) {
            return viewStart + viewSize - kIntoViewMargin - (start + size);
        }
        return 0.0f;
    };
    Vec2 delta{horizontal ? shift(target.x, target.width, vr.x, vr.width) : 0,
               vertical ? shift(target.y, target.height, vr.y, vr.height) : 0};
    velocity = {};
    if (delta.x != 0 || delta.y != 0) {
        UserMove(delta);
    }
}

Vec2 ScrollRect::UserMove(Vec2 delta) {
    Vec2 moved = MoveContentBy(delta);
    if (std::fabs(moved.x) >= kVisibleMove || std::fabs(moved.y) >= kVisibleMove) {
        lastUserMove = Time::UnscaledNow();
    }
    return moved;
}

// Full for the hold time, then linear: 0.8 seconds after the last move, 0.2 of the 0.4 fade
// seconds have passed and the result is 0.5.
float ScrollRect::IndicatorOpacity() const {
    double since = Time::UnscaledNow() - lastUserMove;
    if (dragging || since <= kIndicatorHoldSeconds) {
        return 1;
    }
    double fade = (since - kIndicatorHoldSeconds) / kIndicatorFadeSeconds;
    return fade >= 1 ? 0 : static_cast<float>(1 - fade);
}

void ScrollRect::DrawIndicator(DrawContext& context) const {
    RectTransform* c = content.Get();
    float opacity = showIndicator ? IndicatorOpacity() : 0;
    if (c == nullptr || opacity <= 0) {
        return;
    }
    Rect cr = c->WorldRect();
    Rect vr = ViewRect();
    Color ink = UiTheme::muted;
    ink.a = static_cast<std::uint8_t>(std::lround(kIndicatorAlpha * opacity));
    // Along one axis: where the bar starts and how long it is, in the view's span.
    auto bar = [](float viewSize, float contentSize, float fraction) {
        float track = viewSize - 2 * kIndicatorInset;
        // The bar takes the share of the track that the view takes of the content: view 200 and
        // content 800 give a track of 196 and a length of 49, and a fraction of 0.5 starts it at 2
        // + 73.5.
        float length = std::clamp(track * viewSize / contentSize, kIndicatorMinLength, track);
        return std::pair<float, float>{kIndicatorInset + (track - length) * fraction, length};
    };
    if (vertical && Overflow(cr, vr, 1) > kEpsilon) {
        // The vertical position is 1 at the top, so it is flipped to measure from the start of the
        // track.
        auto [start, length] = bar(vr.height, cr.height, 1 - VerticalNormalizedPosition());
        context.FillRect({vr.x + vr.width - kIndicatorInset - kIndicatorThickness, vr.y + start,
                          kIndicatorThickness, length},
                         ink, kIndicatorThickness / 2);
    }
    if (horizontal && Overflow(cr, vr, 0) > kEpsilon) {
        auto [start, length] = bar(vr.width, cr.width, HorizontalNormalizedPosition());
        context.FillRect({vr.x + start, vr.y + vr.height - kIndicatorInset - kIndicatorThickness,
                          length, kIndicatorThickness},
                         ink, kIndicatorThickness / 2);
    }
}

Vec2 ScrollRect::MoveContentBy(Vec2 delta) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return {};
    }
    RectTransform::Frame frame = c->WorldFrame();
    // Canvas units to the content's parent's units.
    Vec2 scale = c->LocalScale();
    // The frame's scale includes the content's own, which does not affect its anchored position,
    // so it is divided out. A frame scale of 1 with an own scale of 0.5 leaves 2: a canvas delta
    // of 10 becomes 5 parent units.
    float sx = scale.x != 0 ? frame.scale.x / scale.x : 1;
    float sy = scale.y != 0 ? frame.scale.y / scale.y : 1;
    Vec2 before = c->AnchoredPosition();
    Vec2 at = before;
    if (sx != 0) {
        at.x += delta.x / sx;
    }
    if (sy != 0) {
        at.y += delta.y / sy;
    }
    c->SetAnchoredPosition(at);
    Clamp();
    // Measured after the clamp, so callers learn what was really applied, and before the event, so
    // a listener that moves the content does not alter the result.
    Vec2 moved = c->AnchoredPosition() - before;
    NotifyIfMoved();
    return {moved.x * sx, moved.y * sy};
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    RectTransform::Frame frame = c->WorldFrame();
    Rect cr = frame.ToRect();
    Rect vr = ViewRect();
    // For a view of 200 at 0 and content of 500, the start may lie from -300 to 0; a start of -350
    // is corrected by +50.
    auto correction = [](float contentStart, float contentSize, float viewStart, float viewSize) {
        // Content no larger than the view sits at its start; larger content covers the view.
        float lowest = contentSize <= viewSize ? viewStart : viewStart + viewSize - contentSize;
        float highest = viewStart;
        return std::clamp(contentStart, lowest, highest) - contentStart;
    };
    Vec2 scale = c->LocalScale();
    float sx = scale.x != 0 ? frame.scale.x / scale.x : 1;
    float sy = scale.y != 0 ? frame.scale.y / scale.y : 1;
    Vec2 at = c->AnchoredPosition();
    // Axes that are switched off are not corrected, so content keeps its place there.
    if (horizontal && sx != 0) {
        at.x += correction(cr.x, cr.width, vr.x, vr.width) / sx;
    }
    if (vertical && sy != 0) {
        at.y += correction(cr.y, cr.height, vr.y, vr.height) / sy;
    }
    c->SetAnchoredPosition(at);
}

void ScrollRect::NotifyIfMoved() {
    Vec2 now = NormalizedPosition();
    if (std::fabs(now.x - lastNotified.x) > 1e-4f || std::fabs(now.y - lastNotified.y) > 1e-4f) {
        // Stored before the event is raised, so a listener that moves the content again is
        // compared with this position and not the previous one.
        lastNotified = now;
        onValueChanged.Invoke(now);
    }
}

void ScrollRect::AfterLayout() {
    if (content.Get() == nullptr) {
        return;
    }
    Clamp();
    // Positions lie between 0 and 1, so the initial -1 means that nothing has been recorded yet.
    if (lastNotified.x < -0.5f) {
        lastNotified = NormalizedPosition();  // where it starts is no move
        return;
    }
    NotifyIfMoved();
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging = true;
    velocity = {};
    dragSinceFrame = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    // OnHidden ends a drag; events still arriving from it are ignored until a new one begins.
    if (!dragging) {
        return;
    }
    Vec2 delta{horizontal ? e.delta.x : 0, vertical ? e.delta.y : 0};
    // Adds up the movement applied, not the pointer's, so pushing against an edge builds no speed.
    dragSinceFrame = dragSinceFrame + UserMove(delta);
    lastUserMove = Time::UnscaledNow();
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging = false;
}

void ScrollRect::OnScroll(const PointerEvent& e) {
    float amount = e.scrollDelta * scrollSensitivity;
    // The wheel drives one axis, and vertical wins when both are enabled.
    Vec2 step = vertical ? Vec2{0, amount} : horizontal ? Vec2{amount, 0} : Vec2{};
    // The glide formula needs a rate strictly between 0 and 1, where the logarithm is finite and
    // negative; otherwise the step is applied at once.
    if (!inertia || decelerationRate <= 0 || decelerationRate >= 1) {
        velocity = {};
        UserMove(step);
        return;
    }
    // The speed at which the inertia of a fling carries the content exactly `step` before it
    // stops: the distance is the speed over -ln(rate). A notch the other way stops a glide.
    float perDistance = -std::log(decelerationRate);
    // At a rate of 0.135 the factor is about 2, so a step of 64 adds roughly 128 units per second.
    Vec2 push = step * perDistance;
    if (push.x * velocity.x < 0) {
        velocity.x = 0;
    }
    if (push.y * velocity.y < 0) {
        velocity.y = 0;
    }
    velocity = velocity + push;
    lastUserMove = Time::UnscaledNow();
}

void ScrollRect::OnFrame() {
    float dt = static_cast<float>(Time::UnscaledDeltaTime());
    // Without elapsed time there is no speed to compute; dragged distance stays collected for the
    // next frame that has some.
    if (dt <= 0) {
        return;
    }
    if (dragging) {
        // The finger's speed, smoothed, so a flick carries on and a stop does not.
        Vec2 current = dragSinceFrame * (1 / dt);
        // At 60 frames a second about a sixth of the difference is taken over per frame; from 0.1
        // seconds upwards, all of it.
        float k = std::min(1.0f, dt * 10);
        velocity = velocity + (current - velocity) * k;
        dragSinceFrame = {};
        return;
    }
    if (!inertia) {
        velocity = {};
        return;
    }
    if (std::fabs(velocity.x) < 1 && std::fabs(velocity.y) < 1) {
        velocity = {};
        return;
    }
    Vec2 wanted = velocity * dt;
    Vec2 moved = UserMove(wanted);
    // Stopped by an edge on an axis: no more speed on it.
    if (std::fabs(moved.x - wanted.x) > 0.01f) {
        velocity.x = 0;
    }
    if (std::fabs(moved.y - wanted.y) > 0.01f) {
        velocity.y = 0;
    }
    // Raising the rate to the elapsed time makes the slowdown independent of the frame rate: at
    // 0.135, 13.5% of the speed is left after one second.
    velocity = velocity * std::pow(decelerationRate, dt);
}

}  // namespace platform
