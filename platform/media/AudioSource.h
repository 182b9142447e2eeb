#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"

namespace platform {

// Plays a clip from an object. Only an active object sounds: hiding or destroying it stops
// the sound, and playing on an inactive one does nothing but log a warning. A looping source
// is music (see AudioPlayer).
class AudioSource : public Component {
public:
    std::string TypeName() const override { return "AudioSource"; }
    void OnHidden() override { Stop(); }
    void OnDestroyed() override { Stop(); }

    void SetClip(std::shared_ptr<AudioClip> value) { clip = std::move(value); }
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    // 0..1; also changes the sound that plays now.
    void SetVolume(float value);
    float Volume() const { return volume; }
    // Takes effect at the next Play.
    void SetPitch(float value) { pitch = value; }
    float Pitch() const { return pitch; }
    // Takes effect at the next Play.
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }

    // Starts the clip from its beginning, ending what this source played before. Without a
    // clip nothing plays (the clip's loading already logged why).
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    VoiceId voice = 0;
};

}  // namespace platform
