#pragma once

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along the control, or
// with the arrow keys (a twentieth of the range a press), Home and End while focused.
// `fillRect` spans from the left to the value; `handleRect` is anchored at it.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    std::string TypeName() const override { return "Slider"; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool OnKey(const KeyPress& press) override;

    float minValue = 0;
    float maxValue = 1;
    float Value() const { return value; }
    void SetValue(float v);  // clamped; notifies when it changes
    void SetValueWithoutNotify(float v);
    // Where the value lies in the range, 0 to 1.
    float NormalizedValue() const;

    Event<float> onValueChanged;
    Weak<RectTransform> fillRect;
    Weak<RectTransform> handleRect;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
    float value = 0;
};

}  // namespace platform
