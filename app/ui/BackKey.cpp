/*
 * Decides who gets a Back press by asking stored callbacks: the dialog's first, then, for screens,
 * those of the overlays. The first caller to pass these checks consumes the press. The callbacks
 * live in function-local statics, so they are ready on first use whatever the order of static
 * initialisation.
 */
#include "ui/BackKey.h"

#include <map>

#include "platform/core/Input.h"

namespace {

std::function<bool()>& HeldByDialog() {
    static std::function<bool()> held;
    return held;
}

std::map<const void*, std::function<bool()>>& HeldByOverlays() {
    static std::map<const void*, std::function<bool()>> held;
    return held;
}

bool Holds(const std::function<bool()>& held) {
    // An empty function means nothing holds the key; calling it would throw.
    return held && held();
}

bool AnyOverlayHolds() {
    for (const auto& [owner, held] : HeldByOverlays()) {
        if (Holds(held)) {
            return true;
        }
    }
    return false;
}

// Taken: a handler that runs later in this frame must not act on the same press.
bool Take() {
    platform::Input::Instance().ConsumeBackKey();
    return true;
}

}  // namespace

bool BackKey::PressedForScreens() {
    // Take stands last, so short-circuiting leaves the press unconsumed when a dialog or an
    // overlay holds it.
    return platform::Input::BackKeyDown() && !Holds(HeldByDialog()) && !AnyOverlayHolds() && Take();
}

bool BackKey::PressedForOverlay() {
    return platform::Input::BackKeyDown() && !Holds(HeldByDialog()) && Take();
}

void BackKey::SetHeldByDialog(std::function<bool()> held) {
    HeldByDialog() = std::move(held);
}

void BackKey::SetHeldByOverlay(std::function<bool()> held) {
    SetHeldByOverlay(nullptr, std::move(held));
}

void BackKey::SetHeldByOverlay(const void* owner, std::function<bool()> held) {
    HeldByOverlays()[owner] = std::move(held);
}
