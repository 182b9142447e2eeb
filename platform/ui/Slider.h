#pragma once

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    std::string TypeName() const override { return "Slider"; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnFrame() override;

    float minValue = 0;
    float maxValue = 1;
    float Value() const { return value; }
    void SetValue(float v);  // clamped; notifies when it changes
    void SetValueWithoutNotify(float v);

    Event<float> onValueChanged;
    Weak<RectTransform> fillRect;
    Weak<RectTransform> handleRect;

private:
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
    float value = 0;
};

}  // namespace platform
