#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Assets loaded by name from the assets folder, then from the assets the build generated
// (an installed copy: both from share/medlearn beside its bin/ folder):
// "Config" is Config.json, "Clips/X" an audio file, "Images/X" a picture. A missing one is
// reported as missing.
class Resources {
public:
    static std::filesystem::path AssetsDir();
    static void SetAssetsDir(const std::filesystem::path& dir);
    static std::optional<std::filesystem::path> Find(const std::string& name);
    static std::optional<std::string> LoadText(const std::string& name);
    // Overrides one name with a file elsewhere (the --config flag does this).
    static void Override(const std::string& name, const std::filesystem::path& file);
};

}  // namespace platform
