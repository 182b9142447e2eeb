#pragma once

#include <filesystem>

namespace platform {
class Engine;
}

// Everything the application registers with the platform before its first scene: the two
// scenes, the entry pools, the analytics service and the automation commands it answers.
namespace ApplicationSetup {
void Prepare(platform::Engine& engine, const std::filesystem::path& dataDir, bool automation);
}
