#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/FontFiles.h"

namespace platform {

class Texture;

// What the first frames need from disk — the window's icon, the font files, the first
// screen's pictures — read and decoded on a thread of its own while the main thread opens
// the window and its renderer, which is mostly waiting on the X server and the GL driver.
//
// Why this is race-free: the thread gets its inputs by value, calls only code that keeps no
// state beyond its own objects (file reads, SDL_image decoding into new surfaces, fontconfig
// with a configuration of its own), and writes only the result inside its future. Nothing
// the main thread uses is touched until Wait() has joined it (the future's get() orders the
// thread's writes before the main thread's reads); the font library, the sprites and the
// window take the result from there.
class StartupPreload {
public:
    struct Inputs {
        std::filesystem::path iconFile;  // empty: no window, no icon
        std::filesystem::path iconCacheFolder;
        std::filesystem::path fontMemoryFile;
        std::vector<FontStyle> fontStyles{FontStyle::Normal, FontStyle::Bold};
        // Resource names with their files, resolved before the thread starts.
        std::vector<std::pair<std::string, std::filesystem::path>> pictures;
    };

    struct Result {
        std::shared_ptr<Texture> icon;  // null when there is none or it did not decode
        FontFiles fonts;
        std::vector<std::pair<std::string, std::shared_ptr<Texture>>> pictures;  // decoded ones
    };

    // Starts the thread; where no thread can be made, the work runs in the first Wait().
    explicit StartupPreload(Inputs inputs);
    StartupPreload(const StartupPreload&) = delete;
    StartupPreload& operator=(const StartupPreload&) = delete;
    // Waits for the thread when nobody did.
    ~StartupPreload();

    // Joins the thread (the first time) and gives its result, which callers move out of.
    // Main thread only.
    Result& Wait();

    // The work itself, on the calling thread.
    static Result Run(const Inputs& inputs);

private:
    std::future<Result> pending;
    Result result;
    bool joined = false;
};

}  // namespace platform
