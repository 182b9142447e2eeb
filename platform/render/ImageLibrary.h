#pragma once

#include <SDL_image.h>

#include <string>

namespace platform {

// SDL_image, loaded when the first picture is decoded or encoded instead of at start-up:
// linked in, it and its codecs (TIFF, JPEG, WebP, JBIG, LERC, libdeflate) cost every start
// their symbol lookup before main on the main thread, while the first decode runs on the
// start-up thread that overlaps the window's creation.
class ImageLibrary {
public:
    // Loads the library and its functions once, from any thread.
    static const ImageLibrary& Get();

    bool Loaded() const { return loaded; }
    // Why the library did not load; empty once it has.
    const std::string& Error() const { return error; }

    int (*init)(int) = nullptr;
    int (*isSvg)(SDL_RWops*) = nullptr;
    SDL_Surface* (*loadRw)(SDL_RWops*, int) = nullptr;
    SDL_Surface* (*loadSizedSvgRw)(SDL_RWops*, int, int) = nullptr;
    int (*savePng)(SDL_Surface*, const char*) = nullptr;
    int (*savePngRw)(SDL_Surface*, SDL_RWops*, int) = nullptr;
    int (*saveJpgRw)(SDL_Surface*, SDL_RWops*, int, int) = nullptr;

private:
    ImageLibrary();

    bool loaded = false;
    std::string error;
};

}  // namespace platform
