#pragma once

#include <string>

namespace platform {

class SceneRenderer;
class SdlRenderer;

// Pictures of exactly what a frame shows, written as PNG files (tests, the automation
// driver, documentation).
class Screenshot {
public:
    struct Result {
        bool ok = false;
        int width = 0;  // pixels
        int height = 0;
        std::string error;
    };

    // Draws the current frame with `scene` (whether or not it changed), writes it to
    // `path` (creating missing folders) and, in a window, shows it as well.
    static Result Capture(SceneRenderer& scene, const std::string& path);
    // Writes what `renderer` has drawn so far (and shows it, in a window).
    static Result Write(SdlRenderer& renderer, const std::string& path);
};

}  // namespace platform
