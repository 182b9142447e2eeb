#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Image;
class RawImage;
}  // namespace platform

// Rounds the corners of the Image or RawImage on its object: whenever its rectangle changes
// size it gives that image its corner radius, and remembers (width, height, radius, 0), the
// values a rounded-corner material would receive. Each image keeps its own values.
class RoundedImage : public platform::Component {
public:
    std::string TypeName() const override { return "RoundedImage"; }

    void Refresh();
    // Finds the image once.
    void SetupMaterial();

    // In the image's layout units; set in the screen layout.
    float radius = 0;
    // (width, height, radius, 0) as last applied.
    std::array<float, 4> widthHeightRadius{0, 0, 0, 0};

protected:
    void OnLayoutChanged() override;

private:
    platform::Weak<platform::Image> image;
    platform::Weak<platform::RawImage> rawImage;
    bool isSetup = false;
};
