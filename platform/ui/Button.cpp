#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace platform
