#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

// Everything the application registers with the platform before its first scene: the two
// scenes, the entry pools, the analytics service and the automation commands it answers.
namespace ApplicationSetup {
// Gives the services below the screens what they ask of the layers above them: the request
// frame its environment (dialogs, retry host, profile id) and the dialogs their hooks.
void InstallHooks();
void Prepare(platform::Engine& engine, const std::filesystem::path& dataDir, bool automation);
// The pictures the first screen draws (sign-in logo, the balance coin), worth decoding while
// the window opens.
std::vector<std::string> FirstScreenPictures();
}  // namespace ApplicationSetup
