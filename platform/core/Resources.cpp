#include "platform/core/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

namespace platform {

namespace {
std::filesystem::path assetsDir = MEDLEARN_ASSETS_DIR;
// What the build makes (the sound clips) lies beside the build, not in the source tree; an
// installed copy has both in one assets folder.
const std::filesystem::path generatedAssetsDir = MEDLEARN_GENERATED_ASSETS_DIR;
std::map<std::string, std::filesystem::path>& Overrides() {
    static std::map<std::string, std::filesystem::path> map;
    return map;
}
const char* const kExtensions[] = {"",      ".json", ".png", ".svg", ".jpg",
                                   ".jpeg", ".ogg",  ".wav", ".mp3", ".txt"};
}  // namespace

std::filesystem::path Resources::AssetsDir() {
    return assetsDir;
}
void Resources::SetAssetsDir(const std::filesystem::path& dir) {
    assetsDir = dir;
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
    for (const std::filesystem::path& dir : {assetsDir, generatedAssetsDir}) {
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
