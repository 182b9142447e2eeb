#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/media/AudioClip.h"

namespace platform {

// One sound started by a back end; 0 is no sound.
using VoiceId = std::uint64_t;

struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // 1: as recorded; 2: an octave up and twice as fast
    bool loop = false;
};

enum class AudioChannel {
    Music,   // the one music channel: a sound started there replaces what played there
    Effect,  // one of many channels, so effects overlap
};

// What sound playback needs of a platform: loading files as clips and starting, changing
// and stopping sounds. Everything is called on the main thread.
class AudioBackend {
public:
    struct Decoded {
        std::shared_ptr<AudioClip> clip;  // null on failure
        std::string error;
    };

    virtual ~AudioBackend() = default;

    // The output in use, as the log names it ("pulseaudio", "dummy", …).
    virtual std::string DriverName() const = 0;
    // Loads `file` as a clip called `name`; fails on anything it cannot read.
    virtual Decoded Decode(const std::string& name, const std::filesystem::path& file) = 0;
    // Starts `clip`, which this back end loaded; 0 when it cannot start.
    virtual VoiceId Start(const AudioClip& clip, AudioChannel channel,
                          const VoiceSettings& settings) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The sound ends at once as far as anyone can tell; a back end may fade it for a few
    // milliseconds so that it does not click.
    virtual void Stop(VoiceId voice) = 0;
    // False once it ended, was stopped, or was replaced on the music channel.
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace platform
