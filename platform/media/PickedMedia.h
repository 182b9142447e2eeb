#pragma once

#include <memory>
#include <string>

namespace platform {

class Texture;

// A picture the user chose in the gallery or took with the camera.
struct PickedMedia {
    // Scaled down to the side the caller asked for; shared with whoever keeps it.
    std::shared_ptr<Texture> thumbnail;
    // The media type, e.g. "image/jpeg".
    std::string type;
    // The picked file; empty for a camera picture that was never written to a file.
    std::string path;
};

}  // namespace platform
