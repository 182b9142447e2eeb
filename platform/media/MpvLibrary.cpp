/*
 * Opens libmpv at run time and defines the mpv_* functions its callers use, each passing its
 * arguments on through a function pointer in one shared MpvLibrary object. The first call to reach
 * Get() builds that object, which resolves the pointers and records whether this worked. Callers
 * have to begin with mpv_create and stop when it gives null, because the functions that take a
 * handle go straight through their pointer without asking Loaded().
 */
#include "platform/media/MpvLibrary.h"

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

// The library's file by its soname: the major version of the client API it was built for.
std::string LibraryFile() {
    // The major version sits above the low 16 bits, which hold the minor one: 0x00020001 (2.1)
    // shifted right by 16 gives 2, and so "libmpv.so.2".
    return "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
}

}  // namespace

MpvLibrary::MpvLibrary() {
    // Kept loaded for the rest of the run: sessions end on their own threads.
    SharedLibrary library(LibraryFile(), "libmpv");
    // Each pointer needs its own line here, paired with the exact exported name. A forwarder added
    // below without one would call through a pointer that is still null.
    library.Resolve("mpv_command_async", commandAsync);
    library.Resolve("mpv_create", create);
    library.Resolve("mpv_error_string", errorString);
    library.Resolve("mpv_initialize", initialize);
    library.Resolve("mpv_observe_property", observeProperty);
    library.Resolve("mpv_render_context_create", renderContextCreate);
    library.Resolve("mpv_render_context_free", renderContextFree);
    library.Resolve("mpv_render_context_render", renderContextRender);
    library.Resolve("mpv_render_context_set_update_callback", renderContextSetUpdateCallback);
    library.Resolve("mpv_render_context_update", renderContextUpdate);
    library.Resolve("mpv_request_log_messages", requestLogMessages);
    library.Resolve("mpv_set_option_string", setOptionString);
    library.Resolve("mpv_set_property_async", setPropertyAsync);
    library.Resolve("mpv_terminate_destroy", terminateDestroy);
    library.Resolve("mpv_wait_event", waitEvent);
    // Copied out because `library` is a local that ends with this constructor, while Loaded() and
    // Error() are asked for the rest of the run.
    loaded = library.Loaded();
    error = library.Error();
    // Get() builds the object once, so the reason is logged once however often mpv_create is tried
    // afterwards.
    if (!loaded) {
        Log::Error(error);
    }
}

const MpvLibrary& MpvLibrary::Get() {
    // The language runs this initialiser once even when several threads arrive together; the
    // others wait until the pointers are filled.
    static const MpvLibrary library;
    return library;
}

}  // namespace platform

// The client API as the video session calls it. Only mpv_create and mpv_error_string can be
// reached without a loaded library (everything else needs a handle from mpv_create).
using platform::MpvLibrary;

extern "C" {

mpv_handle* mpv_create(void) {
    const MpvLibrary& mpv = MpvLibrary::Get();
    return mpv.Loaded() ? mpv.create() : nullptr;
}

// Can be asked about an error code without any handle, so it has to check Loaded() itself and fall
// back on a fixed text.
const char* mpv_error_string(int error) {
    const MpvLibrary& mpv = MpvLibrary::Get();
    return mpv.Loaded() ? mpv.errorString(error) : "libmpv is not available";
}

int mpv_initialize(mpv_handle* ctx) {
    return MpvLibrary::Get().initialize(ctx);
}

int mpv_command_async(mpv_handle* ctx, uint64_t replyUserdata, const char** args) {
    return MpvLibrary::Get().commandAsync(ctx, replyUserdata, args);
}

// `mpv` is the caller's handle here, whereas in mpv_create the same name stands for the library
// object.
int mpv_observe_property(mpv_handle* mpv, uint64_t replyUserdata, const char* name,
                         mpv_format format) {
    return MpvLibrary::Get().observeProperty(mpv, replyUserdata, name, format);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
    return MpvLibrary::Get().renderContextCreate(res, mpv, params);
}

void mpv_render_context_free(mpv_render_context* ctx) {
    MpvLibrary::Get().renderContextFree(ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
    return MpvLibrary::Get().renderContextRender(ctx, params);
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callbackCtx) {
    MpvLibrary::Get().renderContextSetUpdateCallback(ctx, callback, callbackCtx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx) {
    return MpvLibrary::Get().renderContextUpdate(ctx);
}

int mpv_request_log_messages(mpv_handle* ctx, const char* minLevel) {
    return MpvLibrary::Get().requestLogMessages(ctx, minLevel);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    return MpvLibrary::Get().setOptionString(ctx, name, data);
}

int mpv_set_property_async(mpv_handle* ctx, uint64_t replyUserdata, const char* name,
                           mpv_format format, void* data) {
    return MpvLibrary::Get().setPropertyAsync(ctx, replyUserdata, name, format, data);
}

void mpv_terminate_destroy(mpv_handle* ctx) {
    MpvLibrary::Get().terminateDestroy(ctx);
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
    return MpvLibrary::Get().waitEvent(ctx, timeout);
}

}  // extern "C"
