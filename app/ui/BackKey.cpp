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

bool BackKey::PressedForScreens() {
    return PressedForOverlay() && !Holds(HeldByOverlay());
}

bool BackKey::PressedForOverlay() {
    return platform::Input::BackKeyDown() && !Holds(HeldByDialog());
}

void BackKey::SetHeldByDialog(std::function<bool()> held) {
    HeldByDialog() = std::move(held);
}

void BackKey::SetHeldByOverlay(std::function<bool()> held) {
    HeldByOverlay() = std::move(held);
}
