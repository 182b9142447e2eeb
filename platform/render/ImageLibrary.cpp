#include "platform/render/ImageLibrary.h"

#include <new>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

constexpr const char* kLibraryFile = "libSDL2_image-2.0.so.0";

}  // namespace

ImageLibrary::ImageLibrary() {
    // Kept loaded for the rest of the run: the codecs it set up stay in use.
    SharedLibrary library(kLibraryFile, "SDL_image");
    library.Resolve("IMG_Init", init);
    library.Resolve("IMG_isSVG", isSvg);
    library.Resolve("IMG_Load_RW", loadRw);
    library.Resolve("IMG_LoadSizedSVG_RW", loadSizedSvgRw);
    library.Resolve("IMG_SavePNG", savePng);
    library.Resolve("IMG_SavePNG_RW", savePngRw);
    library.Resolve("IMG_SaveJPG_RW", saveJpgRw);
    loaded = library.Loaded();
    error = library.Error();
}

const ImageLibrary& ImageLibrary::Get() {
    // Never destroyed: pictures may still be encoded by other objects' clean-up at exit.
    alignas(ImageLibrary) static unsigned char storage[sizeof(ImageLibrary)];
    static const ImageLibrary* library = new (storage) ImageLibrary();
    return *library;
}

}  // namespace platform
