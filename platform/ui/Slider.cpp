/*
 * Turns presses, drags and keys into a clamped value and lays out the fill and handle to match.
 * User input goes through SetValue, which stores by way of SetValueWithoutNotify and then raises
 * onValueChanged, while UpdateVisuals turns the normalized value into anchors. The two bounds may
 * stand in either order.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Slider::OnCreated() {
    Selectable::OnCreated();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

void Slider::OnFrame() {
    Selectable::OnFrame();
    // The bounds and both rects are public and can change without a setter, so the anchors are
    // derived again each frame.
    UpdateVisuals();
}

bool Slider::OnKey(const KeyPress& press) {
    if (press.ctrl || press.alt || !IsInteractable()) {
        return false;
    }
    constexpr float kKeyStep = 0.05f;
    // With minValue 10 and maxValue 0 the step is -0.5, so Right still moves towards maxValue.
    float step = (maxValue - minValue) * kKeyStep;
    switch (press.key) {
        case Key::Left:
        case Key::Down:
            SetValue(value - step);
            return true;
        case Key::Right:
        case Key::Up:
            SetValue(value + step);
            return true;
        case Key::Home:
            SetValue(minValue);
            return true;
        case Key::End:
            SetValue(maxValue);
            return true;
        default:
            return false;
    }
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing against an end already reached notifies nobody.
    if (std::fabs(value - before) > 1e-6f) {
        onValueChanged.Invoke(value);
    }
}

void Slider::SetValueWithoutNotify(float v) {
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    value = std::clamp(v, lo, hi);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    float range = maxValue - minValue;
    // An empty range counts as 0 instead of dividing by zero.
    return range != 0 ? std::clamp((value - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::SetFromPointer(Vec2 position) {
    RectTransform* rt = GetObject().GetComponent<RectTransform>();
    if (rt == nullptr) {
        return;
    }
    Rect r = rt->WorldRect();
    float t = r.width > 0 ? std::clamp((position.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the horizontal anchors follow the value; the vertical ones are passed back
        // unchanged.
        fill->SetAnchors({0, fill->AnchorMin().y}, {t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchors({t, handle->AnchorMin().y}, {t, handle->AnchorMax().y});
    }
}

}  // namespace platform
