#pragma once

#include <filesystem>
#include <string>

// Makes the demo lesson video with make-demo-video.sh (ffmpeg) when ffmpeg is installed.
class DemoVideo {
public:
    // Runs the script as a child process with an argv; false when it could not be made.
    static bool Make(const std::filesystem::path& script, const std::filesystem::path& out);
    static bool HaveFfmpeg();
};
