#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <string>

namespace platform {

// libmpv, loaded on first use instead of at start-up: linked in, it and the 200-odd libraries
// it needs cost every start of the application about 40 ms before main, although most starts
// never play a video. The mpv_* functions the video session calls are defined beside this
// class and forward to the library loaded here; while it cannot be loaded, mpv_create gives
// no handle, which the session reports as "libmpv could not start".
class MpvLibrary {
public:
    // Loads the library and its functions once, from any thread.
    static const MpvLibrary& Get();

    bool Loaded() const { return loaded; }
    // Why the library did not load; empty once it has.
    const std::string& Error() const { return error; }

    int (*commandAsync)(mpv_handle*, uint64_t, const char**) = nullptr;
    mpv_handle* (*create)() = nullptr;
    const char* (*errorString)(int) = nullptr;
    int (*initialize)(mpv_handle*) = nullptr;
    int (*observeProperty)(mpv_handle*, uint64_t, const char*, mpv_format) = nullptr;
    int (*renderContextCreate)(mpv_render_context**, mpv_handle*, mpv_render_param*) = nullptr;
    void (*renderContextFree)(mpv_render_context*) = nullptr;
    int (*renderContextRender)(mpv_render_context*, mpv_render_param*) = nullptr;
    void (*renderContextSetUpdateCallback)(mpv_render_context*, mpv_render_update_fn,
                                           void*) = nullptr;
    uint64_t (*renderContextUpdate)(mpv_render_context*) = nullptr;
    int (*requestLogMessages)(mpv_handle*, const char*) = nullptr;
    int (*setOptionString)(mpv_handle*, const char*, const char*) = nullptr;
    int (*setPropertyAsync)(mpv_handle*, uint64_t, const char*, mpv_format, void*) = nullptr;
    void (*terminateDestroy)(mpv_handle*) = nullptr;
    mpv_event* (*waitEvent)(mpv_handle*, double) = nullptr;

private:
    MpvLibrary();

    bool loaded = false;
    std::string error;
};

}  // namespace platform
