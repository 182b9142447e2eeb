#pragma once

#include "platform/ui/Graphic.h"

namespace platform {

// A border drawn around the object's rectangle (the frames of form fields). It draws
// after the object's other graphics and takes no pointer events.
class Outline : public Graphic {
public:
    Outline() { raycastTarget = false; }
    std::string TypeName() const override { return "Outline"; }
    void Draw(DrawContext& context) override;

    Color effectColor{217, 223, 236, 255};
    float thickness = 1.5f;
    float cornerRadius = 0;
};

}  // namespace platform
