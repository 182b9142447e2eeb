#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace platform {

class DrawContext;
class RectTransform;
class Selectable;

// Anything drawn: it paints inside its object's rectangle, and it can receive pointer
// events (`raycastTarget`), which is how an overlay takes the taps under it.
class Graphic : public Component {
public:
    Graphic() { DeclareHooks(Hooks::None); }
    Color color{255, 255, 255, 255};
    bool raycastTarget = true;
    // The control whose state tints this graphic (dimmed while not interactable); set by
    // the Selectable that targets it, so `color` itself keeps what the layout chose.
    Weak<Selectable> tintedBy;

    virtual void Draw(DrawContext& context) = 0;
    RectTransform* Rect() const;
    // `color` with the controlling Selectable's state applied, as it is drawn now.
    Color DrawColor() const;
    static Color Multiply(Color a, Color b);
};

}  // namespace platform
