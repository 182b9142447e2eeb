#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class DrawContext;
class RectTransform;

// Anything drawn: it paints inside its object's rectangle, and it can receive pointer
// events (`raycastTarget`), which is how an overlay takes the taps under it.
// Subclasses that override OnCreated call Graphic::OnCreated.
class Graphic : public Component {
public:
    void OnCreated() override;

    Color color{255, 255, 255, 255};
    bool raycastTarget = true;
    // Multiplied into `color` when drawn; set by a Selectable that targets this graphic
    // (dimmed while not interactable), so `color` itself keeps what the layout chose.
    Color stateTint{255, 255, 255, 255};

    virtual void Draw(DrawContext& context) = 0;
    RectTransform* Rect() const;
    // `color` with the state tint applied.
    Color DrawColor() const { return Multiply(color, stateTint); }
    static Color Multiply(Color a, Color b);
};

}  // namespace platform
