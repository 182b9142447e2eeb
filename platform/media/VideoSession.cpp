/*
 * Plays one link through libmpv on a thread of its own and hands the results to the main thread.
 * The constructor starts that thread, which sets up the core, queues the link, publishes the
 * handle and then draws frames until told to quit. The main thread polls for property changes,
 * load and failure, sends pause, volume and seek commands without waiting, and copies the newest
 * finished frame into a texture. Both sides meet in one shared block: a mutex covers the frame and
 * the wake-up flags, while atomics carry start-up and shutdown. Destroying a session only signals
 * the thread and passes it to a process-wide list that joins it later.
 */
#include "platform/media/VideoSession.h"

#include <SDL.h>
#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

namespace {

// libmpv's software renderer is fastest with rows and pointers on 64-byte boundaries.
constexpr std::size_t kAlignment = 64;
constexpr const char* kCaFile = "/etc/ssl/certs/ca-certificates.crt";

// Ids given to mpv_observe_property, which come back as reply_userdata and tell Poll which value
// changed. They start at 1 because 0 is what the asynchronous commands and property writes here
// pass.
enum Observed : std::uint64_t {
    kTime = 1,
    kLength,
    kFramesPerSecond,
    kVideoWidth,
    kVideoHeight,
    kStarved,
    kEnded,
};

// The pixels come from std::aligned_alloc, which must be paired with std::free, not delete.
struct FreeDeleter {
    void operator()(std::uint8_t* pixels) const { std::free(pixels); }
};

// One frame in memory: "rgb0" pixels from libmpv, alpha set to 255 afterwards.
struct FrameBuffer {
    std::unique_ptr<std::uint8_t, FreeDeleter> pixels;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;

    // Keeps the buffer when the size is unchanged, otherwise allocates rows rounded up to 64
    // bytes: a width of 101 needs 404 bytes and gets a stride of 448. The rounding also makes the
    // total a multiple of the alignment, as aligned_alloc requires. If allocation fails, the old
    // pixels and size stay as they were.
    bool Resize(int w, int h) {
        if (pixels && w == width && h == height) {
            return true;
        }
        std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
        std::size_t newStride = (rowBytes + kAlignment - 1) / kAlignment * kAlignment;
        auto* memory = static_cast<std::uint8_t*>(
            std::aligned_alloc(kAlignment, newStride * static_cast<std::size_t>(h)));
        if (memory == nullptr) {
            return false;
        }
        pixels.reset(memory);
        width = w;
        height = h;
        stride = newStride;
        return true;
    }

    // libmpv leaves the fourth byte undefined; the texture is drawn as RGBA.
    void MakeOpaque() {
        std::uint8_t* p = pixels.get();
        const std::size_t size = stride * static_cast<std::size_t>(height);
        // Runs over the row padding too; the stride is a multiple of 4, so byte 3 of each group
        // stays the alpha byte from row to row.
        for (std::size_t i = 3; i < size; i += 4) {
            p[i] = 255;
        }
    }
};

// Sessions from construction until their thread's last step. Raised on the constructing thread and
// lowered on the session's own, hence atomic.
std::atomic<std::size_t>& Running() {
    static std::atomic<std::size_t> count{0};
    return count;
}

// Registered once for the whole process, since SDL has a limited range of user events and does not
// take them back. SDL answers (Uint32)-1 when none are left; the constructor checks for that.
Uint32 WakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

// Between the main thread and the render thread; the render thread holds it until its last
// step, so libmpv's update callback never outlives it.
struct VideoSession::Shared {
    // Guards the plain fields from quit to fresh. The atomics below are read without it.
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    bool update = false;  // libmpv has something new to render
    bool redraw = false;  // the target size changed: draw the current frame again
    int targetWidth = 0;
    int targetHeight = 0;
    // Swapped with the render thread's back buffer, so it may be read only while the mutex is
    // held.
    FrameBuffer ready;  // the newest finished frame
    bool fresh = false;

    // Set once the core is configured and the link queued, so whoever sees a non-null handle can
    // use it at once. It is not cleared at shutdown; the session drops its own copy before asking
    // the thread to quit.
    std::atomic<mpv_handle*> handle{nullptr};
    std::atomic<bool> startFailed{false};
    std::string startFailure;  // written before startFailed is set
    // Set when libmpv is gone and the thread has almost nothing left to do, so a join after it is
    // brief.
    std::atomic<bool> finished{false};
    Uint32 wakeEvent = 0;
};

namespace {

// Ended sessions whose threads may still be winding libmpv down. Never destroyed: a player
// still alive while statics are torn down at exit can hand its session over safely, and is
// then joined at once.
class Reaper {
public:
    static Reaper& Instance() {
        static Reaper* reaper = [] {
            auto* created = new Reaper();
            // The handler is registered on first use, and by the time it runs the static is set,
            // so calling Instance again inside it is fine.
            std::atexit([] { Reaper::Instance().JoinAll(true); });
            return created;
        }();
        return *reaper;
    }

    // Takes over an ended session's thread. Once the exit handler has run nobody would collect the
    // entry, so the caller joins it here and waits. The lock is released before Collect because
    // Collect takes the same non-recursive mutex.
    void Retire(std::thread thread, std::shared_ptr<VideoSession::Shared> shared) {
        std::unique_lock lock(mutex);
        if (exiting) {
            lock.unlock();
            if (thread.joinable()) {
                thread.join();
            }
            return;
        }
        retired.push_back({std::move(thread), std::move(shared)});
        lock.unlock();
        Collect();
    }

    // Joins only threads that report finished, so it does not wait for a wind-down. The partition
    // moves those to the back: running A, finished B, running C becomes A, C, then B, and B is cut
    // off. Joining happens after the lock is released.
    void Collect() {
        std::vector<Entry> done;
        {
            std::lock_guard lock(mutex);
            auto finished = std::stable_partition(retired.begin(), retired.end(), [](Entry& e) {
                return !e.shared->finished.load(std::memory_order_acquire);
            });
            std::move(finished, retired.end(), std::back_inserter(done));
            retired.erase(finished, retired.end());
        }
        for (Entry& entry : done) {
            entry.thread.join();
        }
    }

    // Waits for every thread retired so far, finished or not. At exit the flag is set under the
    // same lock as the swap, so a concurrent Retire either gets into this batch or sees the flag
    // and joins by itself. Once set, the flag stays set.
    void JoinAll(bool atExit = false) {
        std::vector<Entry> all;
        {
            std::lock_guard lock(mutex);
            exiting = exiting || atExit;
            all.swap(retired);
        }
        for (Entry& entry : all) {
            if (entry.thread.joinable()) {
                entry.thread.join();
            }
        }
    }

private:
    struct Entry {
        std::thread thread;
        // Keeps the finished flag readable after the session object itself is gone.
        std::shared_ptr<VideoSession::Shared> shared;
    };
    std::mutex mutex;
    std::vector<Entry> retired;
    bool exiting = false;
};

// Called by libmpv from its own threads, where its API must not be called; it therefore only
// leaves a flag and wakes the render thread.
void OnUpdate(void* data) {
    auto* shared = static_cast<VideoSession::Shared*>(data);
    {
        std::lock_guard lock(shared->mutex);
        shared->update = true;
    }
    shared->wake.notify_one();
}

void SetOption(mpv_handle* mpv, const char* name, const std::string& value) {
    // An option this build of libmpv lacks only loses that nicety.
    mpv_set_option_string(mpv, name, value.c_str());
}

// Must run before mpv_initialize, because options such as "config" have an effect only until then.
void Configure(mpv_handle* mpv, const VideoSession::Settings& settings) {
    // Nothing from the user's own mpv set-up, no scripts, no key bindings, no on-screen text.
    for (const char* off :
         {"config", "terminal", "ytdl", "load-scripts", "osc", "input-default-bindings",
          "input-vo-keyboard", "load-stats-overlay", "load-osd-console", "load-auto-profiles",
          "sub-auto", "audio-file-auto", "cover-art-auto", "audio-display", "osd-bar"}) {
        SetOption(mpv, off, "no");
    }
    SetOption(mpv, "osd-level", "0");
    SetOption(mpv, "vo", "libmpv");
    // With no output named, libmpv picks the audio device itself.
    if (!settings.audioOutput.empty()) {
        SetOption(mpv, "ao", settings.audioOutput);
    }
    SetOption(mpv, "hwdec", "no");
    // The last frame stays up at the end, so the time reads the length and a seek still works.
    SetOption(mpv, "idle", "yes");
    SetOption(mpv, "keep-open", "yes");
    SetOption(mpv, "hr-seek", "yes");
    SetOption(mpv, "pause", settings.paused ? "yes" : "no");
    SetOption(mpv, "volume-max", "100");
    // libmpv counts volume in percent: 0.25 becomes "25.000000", and anything above 1 becomes 100.
    SetOption(mpv, "volume", std::to_string(std::clamp(settings.volume, 0.0f, 1.0f) * 100));
    SetOption(mpv, "vd-lavc-threads", "4");
    // A phone-sized read-ahead, well inside the application's memory budget.
    SetOption(mpv, "cache", "yes");
    SetOption(mpv, "demuxer-max-bytes", "16MiB");
    SetOption(mpv, "demuxer-max-back-bytes", "4MiB");
    SetOption(mpv, "network-timeout", std::to_string(settings.networkTimeoutSeconds));
    SetOption(mpv, "user-agent", std::string("medlearn/") + MEDLEARN_VERSION);
    // libmpv leaves HTTPS unverified unless told; links come from the network.
    SetOption(mpv, "tls-verify", "yes");
    std::error_code error;
    // The error_code overload treats a failed lookup as an absent file; the throwing one would end
    // the process from this thread.
    if (std::filesystem::exists(kCaFile, error)) {
        SetOption(mpv, "tls-ca-file", kCaFile);
    }
}

// Sleeps until there is something to draw, draws into a private back buffer and swaps it with the
// shared one. The mutex is held while waiting and swapping but released around libmpv calls:
// OnUpdate takes the same mutex, and TakeFrame gives up when it cannot get it.
void RenderLoop(VideoSession::Shared& shared, mpv_render_context* context) {
    FrameBuffer back;
    char format[] = "rgb0";
    std::unique_lock lock(shared.mutex);
    while (true) {
        shared.wake.wait(lock, [&] { return shared.quit || shared.update || shared.redraw; });
        if (shared.quit) {
            return;
        }
        bool redraw = shared.redraw;
        // Cleared before drawing, so a signal that arrives during the render sets the flag again
        // and the next wait returns at once.
        shared.update = false;
        shared.redraw = false;
        int width = shared.targetWidth;
        int height = shared.targetHeight;
        lock.unlock();

        std::uint64_t flags = mpv_render_context_update(context);
        // A redraw has to draw even without a new frame; otherwise a paused video would keep its
        // old size.
        bool draw = (flags & MPV_RENDER_UPDATE_FRAME) != 0 || redraw;
        if (draw && width > 0 && height > 0 && back.Resize(width, height)) {
            int size[2] = {width, height};
            // Makes the render call wait for the frame's display time, so the timing is kept on
            // this thread and a finished frame can be shown right away.
            int block = 1;
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_SW_SIZE, size},
                {MPV_RENDER_PARAM_SW_FORMAT, format},
                {MPV_RENDER_PARAM_SW_STRIDE, &back.stride},
                {MPV_RENDER_PARAM_SW_POINTER, back.pixels.get()},
                {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            if (mpv_render_context_render(context, params) >= 0) {
                back.MakeOpaque();
                lock.lock();
                // Only pointers and sizes change hands. A frame the main thread has not taken yet
                // is replaced by the newer one, and the buffer that comes back may have an old
                // size, which Resize corrects on the next pass.
                std::swap(back, shared.ready);
                shared.fresh = true;
                lock.unlock();
                // Wakes a main loop that is waiting for SDL events; SDL_PushEvent may be called
                // from other threads. Zero means no wake-up was asked for or no event type was
                // left.
                if (shared.wakeEvent != 0) {
                    SDL_Event event{};
                    event.type = shared.wakeEvent;
                    SDL_PushEvent(&event);
                }
            }
        } else if ((flags & MPV_RENDER_UPDATE_FRAME) != 0) {
            // No picture to draw into yet: the frame is taken off the queue all the same, so
            // playback goes on, and is drawn once a size comes.
            int skip = 1;
            mpv_render_param params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            mpv_render_context_render(context, params);
        }
        lock.lock();
    }
}

// The text is written first and the flag stored with release, so Poll, which loads the flag with
// acquire, reads a complete string.
void FailStart(VideoSession::Shared& shared, const std::string& why) {
    shared.startFailure = why;
    shared.startFailed.store(true, std::memory_order_release);
}

// The thread's whole life. It holds its own reference to the shared block, so the raw pointer
// given to OnUpdate stays valid after the session is destroyed. The render context is created
// before the link is loaded, because the "libmpv" video output needs one to open. Each failure
// path still reaches the final bookkeeping.
void RunSession(std::shared_ptr<VideoSession::Shared> shared, VideoSession::Settings settings) {
    mpv_handle* mpv = mpv_create();
    if (mpv == nullptr) {
        FailStart(*shared, "libmpv could not start");
    } else {
        Configure(mpv, settings);
        mpv_render_context* context = nullptr;
        const char* apiType = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(apiType)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        int status = mpv_initialize(mpv);
        if (status < 0) {
            FailStart(*shared,
                      std::string("libmpv did not initialise: ") + mpv_error_string(status));
        } else if ((status = mpv_render_context_create(&context, mpv, params)) < 0) {
            FailStart(*shared,
                      std::string("libmpv has no software renderer: ") + mpv_error_string(status));
        } else {
            mpv_render_context_set_update_callback(context, OnUpdate, shared.get());
            // Feeds Poll the log lines from which it takes the cause of a failure.
            mpv_request_log_messages(mpv, "warn");
            mpv_observe_property(mpv, kTime, "time-pos", MPV_FORMAT_DOUBLE);
            mpv_observe_property(mpv, kLength, "duration", MPV_FORMAT_DOUBLE);
            mpv_observe_property(mpv, kFramesPerSecond, "container-fps", MPV_FORMAT_DOUBLE);
            mpv_observe_property(mpv, kVideoWidth, "dwidth", MPV_FORMAT_INT64);
            mpv_observe_property(mpv, kVideoHeight, "dheight", MPV_FORMAT_INT64);
            mpv_observe_property(mpv, kStarved, "paused-for-cache", MPV_FORMAT_FLAG);
            mpv_observe_property(mpv, kEnded, "eof-reached", MPV_FORMAT_FLAG);
            const char* load[] = {"loadfile", settings.url.c_str(), nullptr};
            mpv_command_async(mpv, 0, load);
            shared->handle.store(mpv, std::memory_order_release);
            RenderLoop(*shared, context);
            // Before the core goes, so no callback runs into a freed renderer.
            mpv_render_context_free(context);
        }
        // Joins every thread libmpv started; network reads are cancelled first.
        mpv_terminate_destroy(mpv);
    }
    // The flag goes first and the count last, so a thread that has been joined is already out of
    // the count.
    shared->finished.store(true, std::memory_order_release);
    --Running();
}

// libmpv's log lines end in a newline, which would break up the failure message.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

VideoSession::VideoSession(Settings settings)
    : shared(std::make_shared<Shared>()), paused(settings.paused), volume(settings.volume) {
    shared->targetWidth = settings.targetWidth;
    shared->targetHeight = settings.targetHeight;
    shared->wakeEvent = settings.wakeWindow ? WakeEventType() : 0;
    if (shared->wakeEvent == static_cast<Uint32>(-1)) {
        shared->wakeEvent = 0;
    }
    // Counted before the thread starts: a thread that failed quickly could otherwise lower the
    // count below zero and wrap it.
    ++Running();
    // The settings are moved away here, so everything needed from them must be read above.
    renderThread = std::thread(RunSession, shared, std::move(settings));
}

// Returns without waiting for libmpv, except during process exit, when Retire joins. Setting quit
// under the mutex keeps the render thread from missing it between testing its condition and
// falling asleep; if the thread is still starting up, it sees quit on its first wait.
VideoSession::~VideoSession() {
    // The main thread lets go of the core before the render thread frees it.
    handle = nullptr;
    {
        std::lock_guard lock(shared->mutex);
        shared->quit = true;
    }
    shared->wake.notify_one();
    Reaper::Instance().Retire(std::move(renderThread), shared);
}

// Pause and volume may have changed since the settings were copied to the thread, so the current
// values are sent once, when Poll first gets the handle.
void VideoSession::Apply(mpv_handle* mpv) {
    // Whatever was asked before the core was up.
    int flag = paused ? 1 : 0;
    mpv_set_property_async(mpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
    double percent = std::clamp(volume, 0.0f, 1.0f) * 100.0;
    mpv_set_property_async(mpv, 0, "volume", MPV_FORMAT_DOUBLE, &percent);
}

// Drains libmpv's event queue without blocking and returns what changed since the last call; if a
// value changed several times, the last one counts. A failure is reported once, and after it the
// result is always empty.
VideoSession::Events VideoSession::Poll() {
    Events events;
    if (failed) {
        return events;
    }
    if (handle == nullptr) {
        if (shared->startFailed.load(std::memory_order_acquire)) {
            failed = true;
            events.failure = shared->startFailure;
            return events;
        }
        handle = shared->handle.load(std::memory_order_acquire);
        if (handle == nullptr) {
            return events;
        }
        Apply(handle);
    }
    while (true) {
        mpv_event* event = mpv_wait_event(handle, 0);
        if (event->event_id == MPV_EVENT_NONE) {
            break;
        }
        switch (event->event_id) {
            case MPV_EVENT_PROPERTY_CHANGE: {
                const auto* property = static_cast<mpv_event_property*>(event->data);
                // A property without a value arrives with the format "none" and no data, so
                // testing the format also protects the reads below.
                if (property->format == MPV_FORMAT_DOUBLE) {
                    double value = *static_cast<double*>(property->data);
                    if (event->reply_userdata == kTime) {
                        events.time = value;
                    } else if (event->reply_userdata == kLength) {
                        events.length = value;
                    } else if (event->reply_userdata == kFramesPerSecond) {
                        events.framesPerSecond = value;
                    }
                } else if (property->format == MPV_FORMAT_INT64) {
                    auto value = static_cast<int>(*static_cast<std::int64_t*>(property->data));
                    if (event->reply_userdata == kVideoWidth) {
                        events.videoWidth = value;
                    } else if (event->reply_userdata == kVideoHeight) {
                        events.videoHeight = value;
                    }
                } else if (property->format == MPV_FORMAT_FLAG) {
                    bool value = *static_cast<int*>(property->data) != 0;
                    if (event->reply_userdata == kStarved) {
                        events.starved = value;
                    } else if (event->reply_userdata == kEnded) {
                        events.ended = value;
                    }
                }
                break;
            }
            case MPV_EVENT_FILE_LOADED:
                // Must be set before the pending seek is sent: Seek would otherwise just store it
                // again, and the reset after it would lose it.
                loaded = true;
                events.loaded = true;
                if (pendingSeek) {
                    Seek(*pendingSeek);
                    pendingSeek.reset();
                }
                break;
            case MPV_EVENT_LOG_MESSAGE: {
                const auto* message = static_cast<mpv_event_log_message*>(event->data);
                // Only the first line is kept, as later ones are often consequences of it.
                if (firstProblem.empty()) {
                    firstProblem = Trimmed(std::string(message->prefix) + ": " + message->text);
                }
                break;
            }
            case MPV_EVENT_END_FILE: {
                const auto* end = static_cast<mpv_event_end_file*>(event->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR) {
                    // libmpv hands out its log lines only once the other events are read, so
                    // the cause is known when the queue is empty.
                    events.failure = mpv_error_string(end->error);
                }
                if (end->reason == MPV_END_FILE_REASON_EOF) {
                    events.ended = true;
                }
                break;
            }
            default:
                break;
        }
    }
    // Done after the loop so that log lines read behind the end event count too. The result reads
    // like "loading failed (prefix: text)".
    if (events.failure) {
        failed = true;
        if (!firstProblem.empty()) {
            *events.failure += " (" + firstProblem + ")";
        }
    }
    return events;
}

void VideoSession::SetPaused(bool value) {
    paused = value;
    if (handle != nullptr) {
        int flag = value ? 1 : 0;
        mpv_set_property_async(handle, 0, "pause", MPV_FORMAT_FLAG, &flag);
    }
}

void VideoSession::SetVolume(float value) {
    volume = value;
    if (handle != nullptr) {
        double percent = std::clamp(value, 0.0f, 1.0f) * 100.0;
        mpv_set_property_async(handle, 0, "volume", MPV_FORMAT_DOUBLE, &percent);
    }
}

// Before a file is loaded there is nothing to seek in, so the position is kept and Poll sends it
// on load; a later request replaces an earlier one. Negative times become 0, and "exact" lands on
// the time itself instead of a nearby keyframe.
void VideoSession::Seek(double seconds) {
    if (handle == nullptr || !loaded) {
        pendingSeek = seconds;
        return;
    }
    std::string to = std::to_string(std::max(0.0, seconds));
    const char* command[] = {"seek", to.c_str(), "absolute+exact", nullptr};
    mpv_command_async(handle, 0, command);
}

void VideoSession::SetTargetSize(int width, int height) {
    {
        std::lock_guard lock(shared->mutex);
        if (shared->targetWidth == width && shared->targetHeight == height) {
            return;
        }
        shared->targetWidth = width;
        shared->targetHeight = height;
        // Asks for the current frame again in the new size, which matters when paused. With a zero
        // side there is nothing to draw into, and new frames are skipped until a size comes.
        shared->redraw = width > 0 && height > 0;
    }
    shared->wake.notify_one();
}

// Copies the newest frame into the target and returns true, or returns false when there is none.
// It only tries the lock, so the main thread does not wait; a missed frame stays fresh for the
// next call, as it does when no surface can be made.
bool VideoSession::TakeFrame(std::shared_ptr<Texture>& target) {
    std::unique_lock lock(shared->mutex, std::try_to_lock);
    if (!lock.owns_lock() || !shared->fresh) {
        return false;
    }
    const FrameBuffer& frame = shared->ready;
    // A texture of the right size is reused, so its holders see the pixels change in place. A
    // different size makes a new texture, and other holders keep the old one until they are given
    // this one.
    if (!target || target->Width() != frame.width || target->Height() != frame.height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32,
                                                              SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) {
            return false;
        }
        target = std::make_shared<Texture>(surface);
        target->streaming = true;
        target->opaque = true;
    }
    SDL_Surface* surface = target->Surface();
    auto* to = static_cast<std::uint8_t*>(surface->pixels);
    const std::uint8_t* from = frame.pixels.get();
    const auto row = static_cast<std::size_t>(frame.width) * 4;
    // Row by row, because the two strides can differ: at a width of 101, 404 bytes are copied from
    // each 448-byte source row.
    for (int y = 0; y < frame.height; ++y) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    from + static_cast<std::size_t>(y) * frame.stride, row);
    }
    shared->fresh = false;
    // The copy is finished, so the render thread may swap buffers again; MarkChanged concerns only
    // the texture.
    lock.unlock();
    target->MarkChanged();
    return true;
}

std::size_t VideoSession::RunningCount() {
    return Running().load();
}

void VideoSession::CollectFinished() {
    Reaper::Instance().Collect();
}

// Covers sessions already destroyed; one still alive is not in the list and is not waited for.
void VideoSession::JoinAll() {
    Reaper::Instance().JoinAll();
}

}  // namespace platform
