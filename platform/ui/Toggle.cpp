/*
 * Flips a bool on a click or Space, shows or hides the graphic to match, and then raises
 * onValueChanged.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Input.h"
#include "platform/core/Object.h"

namespace platform {

void Toggle::OnCreated() {
    Selectable::OnCreated();
    UpdateGraphic();
}

void Toggle::OnFrame() {
    Selectable::OnFrame();
    Object* g = graphic.Get();
    // Compared first, so SetActive runs on a mismatch and not every frame.
    if (g != nullptr && g->ActiveSelf() != isOn) {
        g->SetActive(isOn);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        SetIsOn(!isOn);
    }
}

bool Toggle::OnKey(const KeyPress& press) {
    if (press.key != Key::Space || press.ctrl || press.alt) {
        return false;
    }
    if (IsInteractable()) {
        SetIsOn(!isOn);
    }
    // Space counts as handled even when the toggle is not interactable.
    return true;
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) {
        return;
    }
    // Stored before the event, so handlers that read IsOn see the new value.
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Object* g = graphic.Get()) {
        g->SetActive(isOn);
    }
}

}  // namespace platform
