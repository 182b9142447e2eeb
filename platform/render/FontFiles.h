#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/render/TextLayout.h"

namespace platform {

// The font files of the four styles and, for some of them, their bytes: what a start finds
// before any font is opened. A plain value that touches no library's state while it is made,
// so it can be found on another thread and handed to the font library.
struct FontFiles {
    // Remembered in `memoryFile` when it lists Noto Sans files that are all still there;
    // otherwise looked up through fontconfig (Noto Sans, else DejaVu Sans) and, for Noto
    // Sans, written to `memoryFile` for the next start. Empty `family`: no font was found.
    static FontFiles Find(const std::filesystem::path& memoryFile);

    // The whole file, read once; empty when it cannot be read (reported).
    static std::vector<std::uint8_t> ReadFile(const std::string& file);

    // Reads the files of these styles into `bytes` (each file once).
    void ReadStyles(const std::vector<FontStyle>& styles);

    std::string family;
    std::array<std::string, 4> files;
    std::map<std::string, std::vector<std::uint8_t>> bytes;
};

}  // namespace platform
