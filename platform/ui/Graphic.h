#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class DrawContext;
class RectTransform;

// Anything drawn: it paints inside its object's rectangle, and it can receive pointer
// events (`raycastTarget`), which is how an overlay takes the taps under it.
class Graphic : public Component {
public:
    Color color{255, 255, 255, 255};
    bool raycastTarget = true;

    virtual void Draw(DrawContext& context) = 0;
    RectTransform* Rect() const;
};

}  // namespace platform
