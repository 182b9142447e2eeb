#pragma once

#include <filesystem>
#include <string>

// Makes the demo video with make-demo-video.sh (ffmpeg) when ffmpeg is installed. The clip is
// made once per machine and user, into $XDG_CACHE_HOME/medlearn-server/ under a name from the
// script's own text, and copied from there: every test server would spend seconds otherwise.
class DemoVideo {
public:
    // Runs the script as a child process with an argv; false when it could not be made.
    static bool Make(const std::filesystem::path& script, const std::filesystem::path& out);
    static bool HaveFfmpeg();

private:
    static bool RunScript(const std::filesystem::path& script, const std::filesystem::path& out);
    // Where made clips are kept; empty when the user has no cache folder.
    static std::filesystem::path CacheFolder();
};
