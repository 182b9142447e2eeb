#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/render/SdlHandles.h"
#include "platform/render/TextLayout.h"

namespace platform {

// The font files of the four styles (found once through fontconfig) and the SDL_ttf fonts
// opened from them, one per style and pixel size. Fonts and the glyph cache share it.
class FontLibrary {
public:
    static FontLibrary& Instance();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    bool Available();
    const std::string& File(FontStyle style);
    // A font of that style whose em is `pixelSize` pixels; null when no font file opens.
    // Owned by the library, valid until it is destroyed.
    TTF_Font* Get(FontStyle style, int pixelSize);
    // Family the files belong to ("Noto Sans", or the fallback's name).
    const std::string& Family();

private:
    FontLibrary() = default;
    void Discover();

    bool discovered = false;
    bool ttfStarted = false;
    std::string family;
    std::array<std::string, 4> files;
    std::map<std::pair<int, int>, FontPtr> open;
};

}  // namespace platform
