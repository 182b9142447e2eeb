/*
 * Saves a drawn frame as a PNG by reading the renderer's pixels into a surface, showing the frame
 * if there is a window, and handing the surface to the image library, with each failure returned
 * as text in the result.
 */
#include "platform/render/Screenshot.h"

#include <filesystem>
#include <system_error>

#include "platform/render/ImageLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlRenderer.h"

namespace platform {

Screenshot::Result Screenshot::Capture(SceneRenderer& scene, const std::string& path) {
    if (path.empty()) {
        return {false, 0, 0, "no file given"};
    }
    scene.Draw(true);
    return Write(scene.Target(), path);
}

Screenshot::Result Screenshot::Write(SdlRenderer& target, const std::string& path) {
    Result result;
    if (path.empty()) {
        result.error = "no file given";
        return result;
    }
    // Read before presenting: a window's back buffer is undefined once it is shown.
    SurfacePtr pixels = target.ReadPixels();
    // The surface is a separate copy, so presenting cannot change it. A window shows its frame
    // even when the read failed, because that is checked afterwards.
    if (!target.IsOffscreen()) {
        target.Present();
    }
    if (!pixels) {
        result.error = std::string("the frame could not be read: ") + SDL_GetError();
        return result;
    }
    std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::error_code ignored;
        // An error here is dropped because a folder that is still missing makes the save below
        // fail, and that failure is reported.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    const ImageLibrary& image = ImageLibrary::Get();
    if (!image.Loaded()) {
        result.error = "the PNG could not be written: " + image.Error();
        return result;
    }
    if (image.savePng(pixels.get(), path.c_str()) != 0) {
        result.error = std::string("the PNG could not be written: ") + IMG_GetError();
        return result;
    }
    result.ok = true;
    result.width = pixels->w;
    result.height = pixels->h;
    return result;
}

}  // namespace platform
