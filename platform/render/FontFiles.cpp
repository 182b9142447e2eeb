/*
 * Finds a font file for each of four styles and can load their bytes. Find first tries the list
 * remembered by an earlier run; failing that, it asks fontconfig for one family after another and
 * remembers the result only for the preferred one. The styles are indexes into `files`, while
 * `bytes` is keyed by path, so styles that share a file share its bytes. Failures are reported
 * through the log and show up as empty values, not as exceptions thrown here.
 */
#include "platform/render/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <climits>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr const char* kPreferredFamily = "Noto Sans";

struct Query {
    int weight;
    int slant;
};

// The order fixes the index of each file in `files`, which ReadStyles looks up by the FontStyle
// value, so it must stay in step with that enum.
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
    // fontconfig expects both substitutions on a pattern before FcFontMatch: the configuration's
    // rules first, then defaults for whatever is still unset.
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
    // `family` and `path` point into `match`, so the path is copied into a string before the
    // pattern is destroyed. Only the first family name is compared, and it must be equal to the
    // letter.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == familyName) {
        file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
    return file;
}

}  // namespace

namespace {

// The remembered files, when they are Noto Sans and all still there.
std::optional<FontFiles> Recall(const std::filesystem::path& memoryFile) {
    if (memoryFile.empty()) {
        return std::nullopt;
    }
    std::ifstream in(memoryFile);
    std::string name;
    FontFiles found;
    if (!std::getline(in, name) || name != kPreferredFamily) {
        return std::nullopt;
    }
    // One path per line, in style order. A short list or a single vanished file rejects the whole
    // memory, and Find looks everything up again. The error_code overload makes an unreadable path
    // count as missing instead of throwing.
    for (std::string& file : found.files) {
        std::error_code error;
        if (!std::getline(in, file) || !std::filesystem::is_regular_file(file, error)) {
            return std::nullopt;
        }
    }
    found.family = name;
    return found;
}

// Failure is silent, since all it costs is another fontconfig lookup at the next start.
void Remember(const FontFiles& found, const std::filesystem::path& memoryFile) {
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
        out << found.family << '\n';
        for (const std::string& file : found.files) {
            out << file << '\n';
        }
        // Leaving here keeps the earlier list in place, because only the partial file was touched.
        // On success the scope closes the stream before the rename.
        if (!out.flush()) {
            return;
        }
    }
    std::filesystem::rename(partial, memoryFile, error);
}

}  // namespace

FontFiles FontFiles::Find(const std::filesystem::path& memoryFile) {
    if (std::optional<FontFiles> remembered = Recall(memoryFile)) {
        return std::move(*remembered);
    }
    FontFiles result;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        Log::Error("fontconfig did not load its configuration");
        return result;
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
        result.files = found;
        result.family = candidate;
        break;
    }
    FcConfigDestroy(config);
    if (result.family.empty()) {
        Log::Error("No font found: install fonts-noto-core (Noto Sans)");
    } else if (result.family != kPreferredFamily) {
        Log::Warning("Noto Sans is missing; text is drawn in " + result.family);
    } else {
        // Reached only for the preferred family, the one name Recall accepts.
        Remember(result, memoryFile);
    }
    return result;
}

std::vector<std::uint8_t> FontFiles::ReadFile(const std::string& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::vector<std::uint8_t> bytes;
    std::ifstream in(file, std::ios::binary);
    // The INT_MAX limit matters to FontLibrary, which passes the size on as an int. A read that
    // ends early sets the stream's fail state, so the check below returns nothing rather than a
    // partly filled buffer.
    if (!error && size > 0 && size <= static_cast<std::uintmax_t>(INT_MAX) && in) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    }
    if (bytes.empty() || !in) {
        Log::Error("Font " + std::filesystem::path(file).filename().string() +
                   " could not be read");
        return {};
    }
    return bytes;
}

void FontFiles::ReadStyles(const std::vector<FontStyle>& styles) {
    for (FontStyle style : styles) {
        const std::string& file = files[static_cast<std::size_t>(style)];
        // A file that could not be read gets no entry, so a later call tries it again.
        if (!file.empty() && !bytes.contains(file)) {
            if (std::vector<std::uint8_t> read = ReadFile(file); !read.empty()) {
                bytes.emplace(file, std::move(read));
            }
        }
    }
}

}  // namespace platform
