/*
 * Plays a web video by driving one VideoSession and mirroring what it reports. Each OnFrame polls
 * the session, copies the reported changes into the player's fields, takes a new picture into
 * `target` for the RawImage, and ends with the stall check. The getters read those fields and do
 * not ask the session. A refused link, a session failure and a stall all end in Fail, which drops
 * the session and keeps the reason in `lastError`.
 */
#include "platform/media/VideoPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/media/VideoSession.h"
#include "platform/render/AppHost.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"

namespace platform {

namespace {

// Beyond the player's own stall check, so that one reports a stall first and libmpv's
// network time-out only catches what the check cannot see.
constexpr double kNetworkTimeoutMargin = 5;

// Only `text` is lowered, so `prefix` has to be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Links come from the network: a file path or another of libmpv's protocols (a local
// device, a playlist, "av://", "lavf://") could make it read what it should not.
bool IsWebLink(std::string_view link) {
    bool web = StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://");
    bool control = std::any_of(link.begin(), link.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return web && !control && link.find("://") + 3 < link.size();
}

// Where the video's sound goes: silent where SDL has no real device either, so tests and
// headless runs keep libmpv's clock and volume without a sound server.
std::string AudioOutput() {
    const char* wanted = std::getenv("SDL_AUDIODRIVER");
    if (AppHost::Headless() || (wanted != nullptr && std::string_view(wanted) == "dummy")) {
        return "null";
    }
    // The environment may say nothing while SDL itself ended up on the dummy driver, so a running
    // audio subsystem is asked as well.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        const char* current = SDL_GetCurrentAudioDriver();
        if (current != nullptr && std::string_view(current) == "dummy") {
            return "null";
        }
    }
    return "";
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(const std::string& link) {
    Stop();
    url = link;
    lastError.clear();
    if (url.empty()) {
        return;
    }
    // Opened paused, so the video loads ahead and a later Play only has to release it.
    Open(true);
}

void VideoPlayer::Open(bool paused) {
    if (!IsWebLink(url)) {
        Fail("the link is not an http or https address");
        return;
    }
    VideoSession::Settings settings;
    settings.url = url;
    settings.paused = paused;
    settings.volume = volume;
    settings.audioOutput = AudioOutput();
    // A stall limit of 10 s gives libmpv 15 s. Limits below 1 s count as 1 here, so the time-out
    // is never under 6 s.
    settings.networkTimeoutSeconds = std::max(1.0, stallTimeoutSeconds) + kNetworkTimeoutMargin;
    settings.targetWidth = targetWidth > 0 ? targetWidth : 0;
    settings.targetHeight = targetHeight > 0 ? targetHeight : 0;
    settings.wakeWindow = AppHost::GetWindow() != nullptr;
    session = std::make_unique<VideoSession>(std::move(settings));
    // The stall clock starts with the opening, so a link that never answers fails like a stream
    // that dries up.
    waitingSince = SteadyClock::now();
}

void VideoPlayer::Play() {
    // A refused link was logged when it was set; trying it again would change nothing.
    if (url.empty() || !IsWebLink(url)) {
        return;
    }
    // There is no session after Stop, OnHidden or a failure; the kept `url` is then opened afresh,
    // from the start and unpaused.
    if (!session) {
        lastError.clear();
        Open(false);
        playing = session != nullptr;
        return;
    }
    // A video that ran to its end is rewound first. `time` is set here too, so Time() reads 0
    // before the session reports it.
    if (ended) {
        session->Seek(0);
        time = 0;
        ended = false;
    }
    session->SetPaused(false);
    playing = true;
}

void VideoPlayer::Pause() {
    if (session) {
        session->SetPaused(true);
    }
    playing = false;
}

// Drops the session and everything learned from it, but keeps `url`, `volume`, the wanted size and
// `lastError`, so Play can open the same link again. `target` is kept as well: the last picture
// stays until ReleaseTarget.
void VideoPlayer::Stop() {
    session.reset();
    VideoSession::CollectFinished();
    playing = false;
    loaded = false;
    starved = false;
    ended = false;
    time = 0;
    length = 0;
    framesPerSecond = 0;
    videoWidth = 0;
    videoHeight = 0;
    waitingSince.reset();
}

bool VideoPlayer::IsBuffering() const {
    // The same condition that Watch times: a loaded video that is paused does not count as
    // buffering even when starved.
    return session != nullptr && (!loaded || (playing && starved));
}

double VideoPlayer::Time() const {
    // Until the length is known there is no upper bound, and only negative times are cut off.
    return length > 0 ? std::clamp(time, 0.0, length) : std::max(0.0, time);
}

std::int64_t VideoPlayer::FrameCount() const {
    if (framesPerSecond <= 0 || length <= 0) {
        return 0;
    }
    // Derived from length and rate, not counted: 10 s at 25 frames a second gives 250. It is 0
    // until both are known.
    return std::llround(length * framesPerSecond);
}

std::int64_t VideoPlayer::Frame() const {
    std::int64_t count = FrameCount();
    if (count == 0) {
        return 0;
    }
    // A hair over, so a time that lands on a frame's start counts as that frame.
    auto frame = static_cast<std::int64_t>(std::floor(Time() * framesPerSecond + 1e-6));
    // At the very end this may be `count` itself, one more than the last frame SeekToFrame
    // accepts.
    return std::clamp<std::int64_t>(frame, 0, count);
}

void VideoPlayer::SeekToFrame(std::int64_t frame) {
    std::int64_t count = FrameCount();
    if (!session || count == 0) {
        return;
    }
    frame = std::clamp<std::int64_t>(frame, 0, count - 1);
    // Set ahead of the session's report, so Time() and Frame() show the new place at once: frame
    // 50 at 25 a second is 2 s.
    time = static_cast<double>(frame) / framesPerSecond;
    ended = false;
    session->Seek(time);
}

void VideoPlayer::SetVolume(float value) {
    // Clamping would let a NaN through, so a value that is not finite becomes silence.
    volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (session) {
        session->SetVolume(volume);
    }
}

void VideoPlayer::SetTargetSize(int width, int height) {
    targetWidth = std::max(0, width);
    targetHeight = std::max(0, height);
    // One side alone is no size: 640 x 0 becomes 0 x 0, and TargetWidth and TargetHeight then fall
    // back on the video's own.
    if (targetWidth == 0 || targetHeight == 0) {
        targetWidth = 0;
        targetHeight = 0;
    }
    ApplyTargetSize();
}

int VideoPlayer::TargetWidth() const {
    return targetWidth > 0 ? targetWidth : videoWidth;
}

int VideoPlayer::TargetHeight() const {
    return targetHeight > 0 ? targetHeight : videoHeight;
}

void VideoPlayer::ApplyTargetSize() {
    if (session) {
        session->SetTargetSize(TargetWidth(), TargetHeight());
    }
}

void VideoPlayer::ReleaseTarget() {
    target.reset();
    // The image may be gone already. Both references are dropped, as either one would keep the
    // texture alive.
    if (RawImage* image = targetImage.Get()) {
        image->texture.reset();
    }
}

// Ends the session, so a caller must not touch `session` afterwards; OnFrame returns right after
// it for that reason.
void VideoPlayer::Fail(const std::string& reason) {
    Log::Warning("The video could not be played: " + reason + ". Url: " + url);
    Stop();
    lastError = reason;
}

void VideoPlayer::Watch() {
    bool waiting = !loaded || (playing && starved);
    if (!waiting) {
        waitingSince.reset();
        return;
    }
    SteadyClock::time_point now = SteadyClock::now();
    // The first starving frame only starts the clock. Any frame with data in between resets it, so
    // separate short waits do not add up.
    if (!waitingSince) {
        waitingSince = now;
        return;
    }
    double waited = std::chrono::duration<double>(now - *waitingSince).count();
    if (waited > stallTimeoutSeconds) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", stallTimeoutSeconds);
        Fail(std::string("no data came for ") + seconds + " s (the stream stalled)");
    }
}

void VideoPlayer::OnFrame() {
    VideoSession::CollectFinished();
    if (!session) {
        return;
    }
    // Each field is set only when there is news, so the steps below leave the other values as they
    // were.
    VideoSession::Events events = session->Poll();
    if (events.failure) {
        Fail(*events.failure);
        return;
    }
    if (events.loaded) {
        loaded = true;
    }
    if (events.time) {
        time = *events.time;
    }
    if (events.length) {
        length = std::max(0.0, *events.length);
    }
    if (events.framesPerSecond) {
        framesPerSecond = std::max(0.0, *events.framesPerSecond);
    }
    if (events.videoWidth || events.videoHeight) {
        // Width and height may arrive in different frames; the one not reported keeps its last
        // value.
        videoWidth = std::max(0, events.videoWidth.value_or(videoWidth));
        videoHeight = std::max(0, events.videoHeight.value_or(videoHeight));
        ApplyTargetSize();
    }
    if (events.starved) {
        starved = *events.starved;
    }
    if (events.ended) {
        ended = *events.ended;
        if (ended) {
            // The end is not a pause by the user: `ended` stays set, and the next Play rewinds
            // because of it.
            playing = false;
        }
    }
    if (session->TakeFrame(target)) {
        ++framesShown;
        // Assigned only when the image holds another texture, so new pictures in the same texture
        // leave the image alone.
        if (RawImage* image = targetImage.Get(); image != nullptr && image->texture != target) {
            image->texture = target;
        }
    }
    // Last, because a stall ends the session and the steps above still need it.
    Watch();
}

void VideoPlayer::OnHidden() {
    Stop();
}

void VideoPlayer::OnAppQuit() {
    Stop();
    // Stop only lets go of the session; this waits for the ones still ending, so none is left
    // running at exit.
    VideoSession::JoinAll();
}

std::size_t VideoPlayer::RunningSessions() {
    // Finished sessions are cleared away first, so that they are not counted as running.
    VideoSession::CollectFinished();
    return VideoSession::RunningCount();
}

void VideoPlayer::WaitForEndedSessions() {
    VideoSession::JoinAll();
}

}  // namespace platform
