#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/FontFiles.h"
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

    // Where the files found are remembered for the next start, which then skips fontconfig
    // (loading its configuration and caches) while every remembered file is still there.
    // Only Noto Sans is remembered, so a fallback family is looked up again each start.
    void RememberIn(const std::filesystem::path& file);
    // Files found beforehand (on the start-up thread): no lookup is made when the first font
    // is asked for, and the bytes read are kept. Before the first font is asked for.
    void Adopt(FontFiles found);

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
    // The whole file, read once; null when it cannot be read.
    const std::vector<std::uint8_t>* Bytes(const std::string& file);

    bool discovered = false;
    bool ttfStarted = false;
    bool adopted = false;
    std::string family;
    std::array<std::string, 4> files;
    std::filesystem::path memoryFile;
    // Fonts read their glyphs from memory: FreeType reading them through a file stream seeks
    // and reads for every glyph, which made drawing a screen's text mostly system calls.
    // Declared before `open`, whose fonts read from these bytes until they close.
    std::map<std::string, std::vector<std::uint8_t>> fileBytes;
    std::map<std::pair<int, int>, FontPtr> open;
};

}  // namespace platform
