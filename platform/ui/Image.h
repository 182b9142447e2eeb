#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

// A sprite tinted by `color`, or a plain colour when there is no sprite; optional
// rounded corners and a radial fill (clockwise from the top).
class Image : public Graphic {
public:
    std::string TypeName() const override { return "Image"; }
    void Draw(DrawContext& context) override;

    std::shared_ptr<Sprite> sprite;
    float cornerRadius = 0;
    bool radialFill = false;
    float fillAmount = 1;
    bool preserveAspect = false;
};

}  // namespace platform
