#include "ui/BackKey.h"

#include "platform/core/Input.h"

namespace {

std::function<bool()>& HeldByDialog() {
    static std::function<bool()> held;
    return held;
}

std::function<bool()>& HeldByOverlay() {
    static std::function<bool()> held;
    return held;
}

bool Holds(const std::function<bool()>& held) {
    return held && held();
}

}  // namespace

bool BackKey::PressedForOverlay() {
    if (!platform::Input::BackKeyDown() || Holds(HeldByDialog())) {
        return false;
    }
    platform::Input::Instance().ConsumeBackKey();
    return true;
}

void BackKey::SetHeldByOverlay(std::function<bool()> held) {
    HeldByOverlay() = std::move(held);
}

bool BackKey::PressedForScreens() {
    if (!platform::Input::BackKeyDown()) {
        return false;
    }
    if (Holds(HeldByDialog()) || Holds(HeldByOverlay())) {
        return false;
    }
    // A screen and its tab's controller both go back on the key: only the first one may.
    platform::Input::Instance().ConsumeBackKey();
    return true;
}

void BackKey::SetHeldByDialog(std::function<bool()> held) {
    HeldByDialog() = std::move(held);
}
