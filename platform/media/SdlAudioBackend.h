#pragma once

#include <SDL_stdinc.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/AudioBackend.h"

namespace platform {

// Playback through SDL2_mixer: music streams from its file on the mixer's music stream, and
// effects, decoded once into the device's format, take the mixer's channels.
class SdlAudioBackend : public AudioBackend {
public:
    struct Opened {
        std::unique_ptr<SdlAudioBackend> backend;  // null on failure
        std::string error;
    };

    // Opens the audio device through `driver` ("dummy", "pulseaudio", …), or through the
    // driver that SDL picks (SDL_AUDIODRIVER, then whatever works) when none is given.
    static Opened Open(const std::optional<std::string>& driver);
    // Starts loading the mixer library in the background, so that the first Open does not
    // wait for it on the start-up path.
    static void Prepare();

    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    // Closes the device; clips loaded here stay valid to free but no longer play.
    ~SdlAudioBackend() override;

    std::string DriverName() const override { return driverName; }
    Decoded Decode(const std::string& name, const std::filesystem::path& file) override;
    VoiceId Start(const AudioClip& clip, AudioChannel channel,
                  const VoiceSettings& settings) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    // How many mixer channels effects may take at most; past that the newest is not started.
    static constexpr int kMaxChannels = 64;

private:
    class Clip;
    struct DeviceFormat {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
    };

    SdlAudioBackend() = default;
    // The mixer channel `voice` plays on; -1 when it plays nowhere now.
    int ChannelOf(VoiceId voice) const;
    int FreeEffectChannel();

    std::string driverName;
    DeviceFormat device;
    // The voice each mixer channel was last given, by channel number.
    std::vector<VoiceId> voices;
    VoiceId musicVoice = 0;
    VoiceId lastVoice = 0;
    bool channelsFullLogged = false;
};

}  // namespace platform
