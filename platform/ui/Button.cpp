/*
 * Sends pointer clicks, Space and Enter through Press; the keys count as handled even when the
 * button is not interactable and onClick stays silent.
 */
#include "platform/ui/Button.h"

#include "platform/core/Input.h"

namespace platform {

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

bool Button::OnKey(const KeyPress& press) {
    if ((press.key == Key::Space || press.key == Key::Enter) && !press.ctrl && !press.alt) {
        Press();
        return true;
    }
    return false;
}

}  // namespace platform
