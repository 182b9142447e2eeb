#include "ui/BackKey.h"

#include "platform/core/Input.h"

namespace {

std::function<bool()>& HeldByDialog() {
    static std::function<bool()> held;
    return held;
}

}  // namespace

bool BackKey::PressedForScreens() {
    if (!platform::Input::BackKeyDown()) {
        return false;
    }
    const std::function<bool()>& held = HeldByDialog();
    return !held || !held();
}

void BackKey::SetHeldByDialog(std::function<bool()> held) {
    HeldByDialog() = std::move(held);
}
