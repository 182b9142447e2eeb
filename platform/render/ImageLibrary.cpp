#include "platform/render/ImageLibrary.h"

#include <dlfcn.h>

#include <new>

namespace platform {

namespace {

constexpr const char* kLibraryFile = "libSDL2_image-2.0.so.0";

template <class Function>
bool Resolve(void* library, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (into == nullptr && error.empty()) {
        error.assign("SDL_image has no ").append(name);
    }
    return into != nullptr;
}

}  // namespace

ImageLibrary::ImageLibrary() {
    // Kept loaded for the rest of the run: the codecs it set up stay in use.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error.assign("SDL_image could not be loaded: ").append(reason ? reason : kLibraryFile);
        return;
    }
    bool all = true;
    all &= Resolve(library, "IMG_Init", init, error);
    all &= Resolve(library, "IMG_isSVG", isSvg, error);
    all &= Resolve(library, "IMG_Load_RW", loadRw, error);
    all &= Resolve(library, "IMG_LoadSizedSVG_RW", loadSizedSvgRw, error);
    all &= Resolve(library, "IMG_SavePNG", savePng, error);
    all &= Resolve(library, "IMG_SavePNG_RW", savePngRw, error);
    all &= Resolve(library, "IMG_SaveJPG_RW", saveJpgRw, error);
    loaded = all;
}

const ImageLibrary& ImageLibrary::Get() {
    // Never destroyed: pictures may still be encoded by other objects' clean-up at exit.
    alignas(ImageLibrary) static unsigned char storage[sizeof(ImageLibrary)];
    static const ImageLibrary* library = new (storage) ImageLibrary();
    return *library;
}

}  // namespace platform
