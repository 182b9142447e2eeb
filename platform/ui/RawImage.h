#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A texture (a downloaded picture, a video frame), drawn to fill the rectangle.
class RawImage : public Graphic {
public:
    std::string TypeName() const override { return "RawImage"; }
    void Draw(DrawContext& context) override;

    std::shared_ptr<Texture> texture;
    float cornerRadius = 0;
    // Crop to fill the rectangle without distortion (true) or stretch (false).
    bool cover = true;
};

}  // namespace platform
