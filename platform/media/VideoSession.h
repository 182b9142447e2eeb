#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>

struct mpv_handle;

namespace platform {

class Texture;

// One playback of one link on libmpv. libmpv runs its core, network, demuxer and decoder
// threads; beside them one render thread of ours starts the core, draws each decoded frame
// into memory with libmpv's software renderer, and frees the core when the session ends.
// The main thread reaches it only through calls that never wait: commands are queued,
// events are polled, a frame is copied out only when one is ready. Destroying a session
// returns at once; its threads wind down on their own and are joined later.
class VideoSession {
public:
    struct Settings {
        std::string url;
        bool paused = true;
        float volume = 1;  // 0..1
        // libmpv's audio output ("null" plays silently on the same clock); empty: its choice.
        std::string audioOutput;
        double networkTimeoutSeconds = 30;
        // The picture's size in pixels; 0 × 0 holds frames back until a size is given.
        int targetWidth = 0;
        int targetHeight = 0;
        // Whether a ready frame should wake a window loop that waits for SDL events.
        bool wakeWindow = false;
    };

    // What libmpv reported since the last Poll; each field only when it changed.
    struct Events {
        std::optional<double> time;
        std::optional<double> length;
        std::optional<double> framesPerSecond;
        std::optional<int> videoWidth;
        std::optional<int> videoHeight;
        std::optional<bool> starved;         // playback waits for data from the network
        std::optional<bool> ended;           // standing at the end of the file
        bool loaded = false;                 // the file opened and its streams are known
        std::optional<std::string> failure;  // it cannot be played, and why
    };

    explicit VideoSession(Settings settings);
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
    ~VideoSession();

    Events Poll();
    void SetPaused(bool paused);
    void SetVolume(float volume);
    void Seek(double seconds);
    void SetTargetSize(int width, int height);
    // Copies the newest frame into `target` (made anew when missing or of another size) if
    // one arrived since the last call; false when none did or the render thread is handing
    // one over at this very moment (it is taken next frame).
    bool TakeFrame(std::shared_ptr<Texture>& target);

    // Sessions whose threads have not finished, ended ones included.
    static std::size_t RunningCount();
    // Joins the threads of ended sessions that have finished; never waits.
    static void CollectFinished();
    // Waits until every ended session's threads have finished (quitting, tests).
    static void JoinAll();

    struct Shared;

private:
    void Apply(mpv_handle* mpv);

    std::shared_ptr<Shared> shared;
    std::thread renderThread;
    mpv_handle* handle = nullptr;  // once the render thread has published it
    bool paused;
    float volume;
    std::optional<double> pendingSeek;
    bool loaded = false;
    bool failed = false;
    // The first warning or error libmpv logged for this playback: the likely cause.
    std::string firstProblem;
};

}  // namespace platform
