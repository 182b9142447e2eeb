#include "platform/core/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

namespace platform {

namespace {

// An installed copy keeps every asset in share/medlearn beside its bin/ folder, and uses
// them even when the build tree it came from is still there.
std::optional<std::filesystem::path> InstalledAssetsDir() {
    std::error_code ec;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return std::nullopt;
    }
    std::filesystem::path dir = binary.parent_path().parent_path() / "share" / "medlearn";
    if (!std::filesystem::is_regular_file(dir / "Config.json", ec)) {
        return std::nullopt;
    }
    return dir;
}

struct Folders {
    std::filesystem::path assets;
    // What the build makes (the sound clips) lies beside the build, not in the source tree;
    // an installed copy has both in one folder.
    std::filesystem::path generated;
};

Folders& Dirs() {
    static Folders folders = [] {
        if (auto installed = InstalledAssetsDir()) {
            return Folders{*installed, *installed};
        }
        return Folders{MEDLEARN_ASSETS_DIR, MEDLEARN_GENERATED_ASSETS_DIR};
    }();
    return folders;
}

std::map<std::string, std::filesystem::path>& Overrides() {
    static std::map<std::string, std::filesystem::path> map;
    return map;
}
const char* const kExtensions[] = {"",      ".json", ".png", ".svg", ".jpg",
                                   ".jpeg", ".ogg",  ".wav", ".mp3", ".txt"};
}  // namespace

std::filesystem::path Resources::AssetsDir() {
    return Dirs().assets;
}
void Resources::SetAssetsDir(const std::filesystem::path& dir) {
    Dirs().assets = dir;
}

void Resources::Override(const std::string& name, const std::filesystem::path& file) {
    Overrides()[name] = file;
}

std::optional<std::filesystem::path> Resources::Find(const std::string& name) {
    if (auto it = Overrides().find(name); it != Overrides().end()) {
        if (std::filesystem::is_regular_file(it->second)) {
            return it->second;
        }
        return std::nullopt;
    }
    // Names are ours, never outside input; still, keep them inside the assets folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        return std::nullopt;
    }
    for (const std::filesystem::path& dir : {Dirs().assets, Dirs().generated}) {
        for (const char* ext : kExtensions) {
            std::filesystem::path candidate = dir / (name + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto path = Find(name);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace platform
