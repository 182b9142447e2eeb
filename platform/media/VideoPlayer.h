#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {

class RawImage;
class Texture;
class VideoSession;

// Plays a video from an http(s) link into a picture target: a texture that a RawImage shows.
//
// Decoding and network I/O run on libmpv's threads and frames are drawn on a thread of the
// player's own; the frame loop only takes a finished frame (a copy into the texture, once per
// new video frame) and never waits for the network or the decoder. libmpv plays in wall time,
// whatever the engine's clock says, so a test lets real time pass while it runs frames.
//
// Every call is on the main thread and returns at once. Time and length are in seconds; the
// frame numbers come from the container's frame rate. Until a link has opened (and after
// Stop or a failure) the player stands at time 0 of length 0 with no frames.
//
// A link that does not open, an answer that is not a video, or a stream that brings no data
// for `stallTimeoutSeconds` stops the player: it logs the reason once (LastError keeps it)
// and stands at 0 / 0, not playing. Stop, a new link, hiding the player's object or
// destroying it ends the playback at once: libmpv's threads wind down in the background
// (RunningSessions tells how many are left) and nothing of the old link remains.
//
// In runs without a sound device (headless, or SDL's "dummy" audio driver) the video's sound
// goes to libmpv's silent output, which keeps the same clock and volume.
//
// A controller typically does:
//     player.targetImage = rawImage;             // where the frames appear
//     player.SetTargetSize(Screen::Height(), Screen::Width());
//     player.SetUrl(link);                       // opens it paused: first frame and length
//     player.Play();
//     ... each frame: player.Time(), player.Length(), player.Frame() / player.FrameCount()
//     player.Stop(); player.ReleaseTarget();
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string TypeName() const override { return "VideoPlayer"; }

    // The RawImage whose texture follows the picture target (set when a frame arrives,
    // cleared by ReleaseTarget). Optional: Target() gives the same texture.
    Weak<RawImage> targetImage;
    // Waiting this long for data (opening, or playing from an empty buffer) fails the link.
    double stallTimeoutSeconds = 15;

    // Ends the current playback and opens `link` paused, so its first frame and length come
    // in; Play starts it. Only http:// and https:// links are played (HTTPS is verified);
    // anything else is refused, logged and leaves the player stopped.
    void SetUrl(const std::string& link);
    const std::string& Url() const { return url; }
    // Starts or resumes; after Stop or a failure it opens the link again from the start,
    // and at the end it plays again from the start. Playing from the moment it is called.
    void Play();
    void Pause();
    // Ends the playback (its threads wind down in the background): time and length read 0.
    // The link, the volume and the target size stay for the next Play.
    void Stop();
    bool IsPlaying() const { return playing; }
    // Opening the link, or playing with an empty buffer: the place for a loading ring.
    bool IsBuffering() const;

    double Time() const;
    double Length() const { return length; }
    // The frame shown now, 0 .. FrameCount(); 0 when the frame rate is unknown.
    std::int64_t Frame() const;
    // Length × the container's frame rate; 0 until both are known.
    std::int64_t FrameCount() const;
    // Jumps to `frame` (clamped to the video's frames) exactly; Time follows at once.
    void SeekToFrame(std::int64_t frame);

    // The video's own sound (its first audio track), 0 silent .. 1 full; values above 1 are
    // full volume. Kept across links.
    float Volume() const { return volume; }
    void SetVolume(float value);

    // The picture target's size in pixels. 0 × 0 (the default) follows the video's own size.
    // The texture is made anew at the next frame in the new size.
    void SetTargetSize(int width, int height);
    int TargetWidth() const;
    int TargetHeight() const;
    // Frees the picture's pixels; the RawImage shows nothing until a frame comes again.
    void ReleaseTarget();
    // The picture target; null until the first frame and after ReleaseTarget. Shared with
    // the RawImage that shows it; its pixels change in place with each frame.
    const std::shared_ptr<Texture>& Target() const { return target; }
    // Frames copied into the target since the player was made.
    std::uint64_t FramesShown() const { return framesShown; }
    // Why the last link failed; empty after a success or a new link.
    const std::string& LastError() const { return lastError; }

    // Playbacks whose threads have not finished, those still winding down included.
    static std::size_t RunningSessions();
    // Waits until every ended playback's threads have finished.
    static void WaitForEndedSessions();

    void OnFrame() override;
    void OnHidden() override;
    void OnAppQuit() override;

private:
    using SteadyClock = std::chrono::steady_clock;

    void Open(bool paused);
    void Fail(const std::string& reason);
    void ApplyTargetSize();
    void Watch();

    std::unique_ptr<VideoSession> session;
    std::string url;
    bool playing = false;
    bool loaded = false;
    bool starved = false;
    bool ended = false;
    double time = 0;
    double length = 0;
    double framesPerSecond = 0;
    int videoWidth = 0;
    int videoHeight = 0;
    float volume = 1;
    int targetWidth = 0;
    int targetHeight = 0;
    std::shared_ptr<Texture> target;
    std::uint64_t framesShown = 0;
    std::string lastError;
    std::optional<SteadyClock::time_point> waitingSince;
};

}  // namespace platform
