/*
 * Works out the colour a graphic is drawn in.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

RectTransform* Graphic::Rect() const {
    return GetObject().GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const {
    const Selectable* control = tintedBy.Get();
    // A control that now targets another graphic no longer tints this one.
    if (control == nullptr || control->targetGraphic.Get() != this) {
        return color;
    }
    return control->StateColor(color);
}

Color Graphic::Multiply(Color a, Color b) {
    auto mul = [](std::uint8_t x, std::uint8_t y) {
        // Adding 127 rounds to nearest: 200 and 130 give 26127 / 255 = 102, where plain division
        // gives 101.
        return static_cast<std::uint8_t>((static_cast<int>(x) * static_cast<int>(y) + 127) / 255);
    };
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

}  // namespace platform
