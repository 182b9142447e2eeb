/*
 * Opens fonts on demand and keeps them, keyed by style and pixel size. The first query runs
 * Discover, which starts SDL_ttf and looks the files up unless Adopt has supplied them. Get then
 * goes from style to path to bytes to an open font, and returns null if a step fails. RememberIn
 * has to come before that first query to have any effect.
 */
#include "platform/render/FontLibrary.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    open.clear();
    if (ttfStarted) {
        TTF_Quit();
    }
}

void FontLibrary::Discover() {
    if (discovered) {
        return;
    }
    // Set before the work, so a failed start is not tried again on every query.
    discovered = true;
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("SDL_ttf did not start: ") + TTF_GetError());
            return;
        }
        ttfStarted = true;
    }
    if (!adopted) {
        Adopt(FontFiles::Find(memoryFile));
    }
}

void FontLibrary::RememberIn(const std::filesystem::path& file) {
    memoryFile = file;
}

void FontLibrary::Adopt(FontFiles found) {
    adopted = true;
    family = std::move(found.family);
    files = std::move(found.files);
    // Merging moves map nodes without copying the bytes; a file already held keeps its present
    // entry.
    fileBytes.merge(found.bytes);
}

bool FontLibrary::Available() {
    Discover();
    return !family.empty();
}

const std::string& FontLibrary::File(FontStyle style) {
    Discover();
    return files[static_cast<std::size_t>(style)];
}

const std::string& FontLibrary::Family() {
    Discover();
    return family;
}

const std::vector<std::uint8_t>* FontLibrary::Bytes(const std::string& file) {
    if (auto it = fileBytes.find(file); it != fileBytes.end()) {
        return &it->second;
    }
    std::vector<std::uint8_t> bytes = FontFiles::ReadFile(file);
    if (bytes.empty()) {
        return nullptr;
    }
    // Map entries stay put when others are added, so the pointer remains good for fonts already
    // reading from it.
    return &fileBytes.emplace(file, std::move(bytes)).first->second;
}

TTF_Font* FontLibrary::Get(FontStyle style, int pixelSize) {
    // Clamped before the key is made, so sizes 3000 and 2048 share one font.
    pixelSize = std::clamp(pixelSize, 1, 2048);
    auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = open.find(key); it != open.end()) {
        return it->second.get();
    }
    const std::string& file = File(style);
    if (file.empty()) {
        return nullptr;
    }
    const std::vector<std::uint8_t>* bytes = Bytes(file);
    if (bytes == nullptr) {
        return nullptr;
    }
    // The stream does not copy the bytes; the 1 makes SDL_ttf free the stream, not the memory
    // behind it.
    FontPtr font(TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())),
                                1, pixelSize));
    if (!font) {
        Log::Error("Font " + std::filesystem::path(file).filename().string() +
                   " did not open: " + TTF_GetError());
        return nullptr;
    }
    // Light hinting keeps advances close to the outlines, so layouts measured at one size
    // match the text drawn at another.
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font.get(), 1);
    TTF_Font* raw = font.get();
    open.emplace(key, std::move(font));
    return raw;
}

}  // namespace platform
