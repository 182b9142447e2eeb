#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"

namespace platform {

struct AudioPlayerOptions {
    // Headless and automation runs: SDL's dummy driver, unless SDL_AUDIODRIVER names
    // another, so that tests never need a sound card.
    bool silentDriver = false;
};

// Music and sound effects for the whole run. A looping sound is music and plays on the one
// music channel (a newer one takes it over); every other sound is an effect, and effects
// overlap. Clips are loaded once per name and kept. When no audio device opens, the
// player logs it once and plays into SDL's dummy driver: everything behaves the same,
// and nothing is heard. Main thread only.
class AudioPlayer {
public:
    struct Sound {
        std::string clip;
        float volume = 1;
        float pitch = 1;
    };

    static AudioPlayer& Instance();

    // How the device is to be opened; it opens when the first clip is asked for.
    void Configure(const AudioPlayerOptions& options);
    // What opening the device needs starts loading in the background now, so that the first
    // clip asked for a little later does not wait for all of it.
    void Prepare();
    // Ends every sound, forgets the clips and closes the device (the next clip opens it again).
    void Close();
    // Another platform's back end, or a test's; the clips of the previous one are forgotten.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Empty until the device is open.
    std::string DriverName() const;

    // The clip of resource `resourceName` ("Clips/BackMusic"), loaded on first use. Null
    // when it is missing or unreadable; that is logged once, and never tried again.
    std::shared_ptr<AudioClip> Clip(const std::string& resourceName);

    // Starts `clip`: looping on the music channel, otherwise as an effect. 0 when nothing
    // could start.
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings);
    void SetVolume(VoiceId voice, float volume);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;

    // What the music channel plays now, if anything.
    std::optional<Sound> Music() const;
    // The effects started since the last call, oldest first; the most recent
    // `kRememberedEffects` when nobody asked for a long time.
    std::vector<Sound> TakeStartedEffects();
    static constexpr std::size_t kRememberedEffects = 256;

    AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    ~AudioPlayer();

private:
    // Opens the device on first use; false when no back end could be had at all.
    bool EnsureOpen();
    void Forget();

    AudioPlayerOptions options;
    std::unique_ptr<AudioBackend> backend;
    bool openTried = false;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::set<std::string> failedClips;
    VoiceId musicVoice = 0;
    Sound music;
    std::deque<Sound> startedEffects;
};

}  // namespace platform
