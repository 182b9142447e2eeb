#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTheme.h"

namespace platform {

namespace {

// How far a hovered or pressed control's colour moves towards black (light colours) or
// white (dark ones), out of 255.
constexpr int kHoverStep = 18;
constexpr int kPressedStep = 36;
// Opacity of the veil a transparent control shows when hovered or pressed.
constexpr std::uint8_t kHoverVeil = 14;
constexpr std::uint8_t kPressedVeil = 30;

std::uint8_t Towards(std::uint8_t channel, int target, int step) {
    return static_cast<std::uint8_t>(channel + (target - channel) * step / 255);
}

}  // namespace

void Selectable::OnCreated() {
    ClaimTargetGraphic();
}

void Selectable::OnFrame() {
    ClaimTargetGraphic();
}

void Selectable::OnShown() {
    KeyboardFocus::Instance().ControlShown(*this);
}

void Selectable::OnHidden() {
    hovered = false;
    pressed = false;
    if (IsFocused()) {
        KeyboardFocus::Instance().Clear();
    }
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

Color Selectable::StateColor(Color base) const {
    if (!interactable) {
        return Graphic::Multiply(base, kDisabledTint);
    }
    if ((!hovered && !pressed) || !TintsUnderPointer()) {
        return base;
    }
    if (base.a < 16) {
        Color veil = UiTheme::accent;
        veil.a = pressed ? kPressedVeil : kHoverVeil;
        return veil;
    }
    int step = pressed ? kPressedStep : kHoverStep;
    // Perceived lightness: dark colours lighten, light ones darken, so the step shows.
    int luma = (base.r * 299 + base.g * 587 + base.b * 114) / 1000;
    int target = luma < 96 ? 255 : 0;
    if (target == 255) {
        step *= 2;  // dark colours need a larger step to be seen
    }
    return {Towards(base.r, target, step), Towards(base.g, target, step),
            Towards(base.b, target, step), base.a};
}

void Selectable::ClaimTargetGraphic() {
    Graphic* g = targetGraphic.Get();
    if (g != nullptr && !g->tintedBy.Is(this)) {
        g->tintedBy = Weak<Selectable>(this);
    }
}

void Selectable::SetPointerState(bool isHovered, bool isPressed) {
    hovered = isHovered;
    pressed = isPressed;
}

bool Selectable::IsFocused() const {
    return KeyboardFocus::Instance().Focused() == this;
}

bool Selectable::OnKey(const KeyPress&) {
    return false;
}

void Selectable::OnTextInput(const std::string&) {}

void Selectable::OnComposition(const std::string&, int) {}

float Selectable::FocusRingRadius() const {
    if (const auto* image = dynamic_cast<const Image*>(targetGraphic.Get())) {
        return image->cornerRadius;
    }
    return 0;
}

}  // namespace platform
