#include "platform/render/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr const char* kPreferredFamily = "Noto Sans";

struct Query {
    int weight;
    int slant;
};

constexpr std::array<Query, 4> kQueries{{
    {FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    {FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {FC_WEIGHT_REGULAR, FC_SLANT_ITALIC},
    {FC_WEIGHT_BOLD, FC_SLANT_ITALIC},
}};

// The file fontconfig picks for `familyName` in that weight and slant, but only when the
// match really is that family (fontconfig always answers with something).
std::optional<std::string> Match(FcConfig* config, const char* familyName, Query query) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName));
    FcPatternAddInteger(pattern, FC_WEIGHT, query.weight);
    FcPatternAddInteger(pattern, FC_SLANT, query.slant);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == familyName) {
        file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
    return file;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    open.clear();
    if (ttfStarted) {
        TTF_Quit();
    }
}

void FontLibrary::Discover() {
    if (discovered) {
        return;
    }
    discovered = true;
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("SDL_ttf did not start: ") + TTF_GetError());
            return;
        }
        ttfStarted = true;
    }
    if (Recall()) {
        return;
    }
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        Log::Error("fontconfig did not load its configuration");
        return;
    }
    for (const char* candidate : {kPreferredFamily, "DejaVu Sans"}) {
        std::array<std::string, 4> found;
        for (std::size_t i = 0; i < kQueries.size(); ++i) {
            found[i] = Match(config, candidate, kQueries[i]).value_or("");
        }
        if (found[0].empty()) {
            continue;
        }
        // A family without some style still draws it, in the regular face.
        for (auto& file : found) {
            if (file.empty()) {
                file = found[0];
            }
        }
        files = found;
        family = candidate;
        break;
    }
    FcConfigDestroy(config);
    if (family.empty()) {
        Log::Error("No font found: install fonts-noto-core (Noto Sans)");
    } else if (family != kPreferredFamily) {
        Log::Warning("Noto Sans is missing; text is drawn in " + family);
    } else {
        Remember();
    }
}

void FontLibrary::RememberIn(const std::filesystem::path& file) {
    memoryFile = file;
}

bool FontLibrary::Recall() {
    if (memoryFile.empty()) {
        return false;
    }
    std::ifstream in(memoryFile);
    std::string name;
    std::array<std::string, 4> found;
    if (!std::getline(in, name) || name != kPreferredFamily) {
        return false;
    }
    for (std::string& file : found) {
        std::error_code error;
        if (!std::getline(in, file) || !std::filesystem::is_regular_file(file, error)) {
            return false;
        }
    }
    files = found;
    family = name;
    return true;
}

void FontLibrary::Remember() const {
    if (memoryFile.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(memoryFile.parent_path(), error);
    // Written beside and renamed, so a start never reads half a list.
    std::filesystem::path partial = memoryFile;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << family << '\n';
        for (const std::string& file : files) {
            out << file << '\n';
        }
        if (!out.flush()) {
            return;
        }
    }
    std::filesystem::rename(partial, memoryFile, error);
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
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::vector<std::uint8_t> bytes;
    std::ifstream in(file, std::ios::binary);
    if (!error && size > 0 && size <= static_cast<std::uintmax_t>(INT_MAX) && in) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    }
    if (bytes.empty() || !in) {
        Log::Error("Font " + std::filesystem::path(file).filename().string() +
                   " could not be read");
        return nullptr;
    }
    return &fileBytes.emplace(file, std::move(bytes)).first->second;
}

TTF_Font* FontLibrary::Get(FontStyle style, int pixelSize) {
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
