#pragma once

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Object;

// A switch; `graphic` (the check mark) is shown exactly while it is on. A click, a tap or
// Space while it has the keyboard focus switches it.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "Toggle"; }
    void OnPointerClick(const PointerEvent& e) override;
    bool OnKey(const KeyPress& press) override;

    bool IsOn() const { return isOn; }
    // Notifies onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    Event<bool> onValueChanged;
    Weak<Object> graphic;

protected:
    void OnCreated() override;
    // Keeps `graphic` in step even when it was assigned after the value was set.
    void OnFrame() override;

private:
    void UpdateGraphic();
    bool isOn = false;
};

}  // namespace platform
