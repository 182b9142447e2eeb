#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Math.h"

namespace platform {

// What the command line asked for, with every default already applied.
struct LaunchOptions {
    enum class ClockKind { Simulated, Real };

    bool headless = false;
    bool automation = false;
    bool gallery = false;
    bool help = false;
    ClockKind clock = ClockKind::Real;                // Simulated by default with --automation
    std::optional<std::filesystem::path> configFile;  // none: the bundled settings asset
    std::filesystem::path dataDir;                    // --data-dir or the XDG default
    std::filesystem::path cacheDir;  // under --data-dir when given, else the XDG default
    std::filesystem::path logFile;   // the XDG default
    // Where the window's size and place are remembered: under --data-dir when one is given
    // (parallel test instances never share it), else under $XDG_STATE_HOME/medlearn; empty
    // with --automation, whose windows are never remembered.
    std::filesystem::path windowStateFile;
    DevicePlatform platform = DevicePlatform::Other;
    int screenWidth = 390;
    int screenHeight = 844;
    std::optional<Rect> safeArea;  // none: the whole screen
    std::optional<std::uint64_t> seed;
    // The HTTP client's time-outs in seconds; none: the settings asset's (or the defaults).
    std::optional<double> connectTimeoutSeconds;
    std::optional<double> stallTimeoutSeconds;
    // A link of the application's scheme given as the one positional argument (the desktop
    // opens the payment return link so); it goes to the running instance, if there is one.
    std::optional<std::string> link;
};

}  // namespace platform
