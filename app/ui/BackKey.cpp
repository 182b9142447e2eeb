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
    if (held && held()) {
        return false;
    }
    // A screen and its tab's controller both go back on the key: only the first one may.
    platform::Input::Instance().ConsumeBackKey();
    return true;
}

void BackKey::SetHeldByDialog(std::function<bool()> held) {
    HeldByDialog() = std::move(held);
}
