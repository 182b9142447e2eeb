#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Weak.h"
#include "ui/BoolHashed.h"
#include "ui/IAudioManager.h"

namespace platform {
class AudioClip;
class AudioSource;
class Object;
}  // namespace platform

// Plays the looping background music and the one-shot effects (clicks, a game won or lost)
// from the clips "Clips/<name>". The first one created lives for the whole run and starts
// "BackMusic" at the end of the next frame, once that frame is on screen; one created later
// (a scene loaded again) does nothing at all.
class AudioManager : public platform::Component, public IAudioManager {
public:
    static platform::Weak<AudioManager> Instance;

    // The start-up's one call: adds the manager to `host`, an object of the tree; the first
    // manager keeps its object across scene loads and starts the music.
    static AudioManager& CreateOn(platform::Object& host);

    std::string TypeName() const override { return "AudioManager"; }
    void OnCreated() override;

    const BoolHashed& MusicIsMute() const override { return musicIsMute; }
    const BoolHashed& SoundIsMute() const override { return soundIsMute; }

    // Each effect sounds from an object "Audio: <name>" under the manager's own, so that a
    // click on a button that loads a scene is not cut off; the object goes when the clip ends.
    void PlayOneShot(const std::string& name) override;
    void PlayOneShot(const std::string& name, float pitch) override;
    void PlayOneShot(const std::string& name, float pitch, float volume) override;
    // The music sounds from an object "Music: <name>" that survives scene loads.
    void PlayBackgroundMusic(const std::string& name) override;
    void StopBackgroundMusic() override;

    // The clip "Clips/" + name; null when it is missing (logged once).
    std::shared_ptr<platform::AudioClip> operator[](const std::string& name) const;

    // The sound toggle: stores the choice at once and sets the music's volume; effects
    // follow from the next one played.
    void SetVolume(bool isOn);

    platform::Weak<platform::Object> music;
    platform::Weak<platform::AudioSource> musicAudio;

private:
    // Opening the audio device loads the mixer and its decoders: done after the first frame
    // has been presented, the window shows that much sooner, and the library has loaded in
    // the background meanwhile.
    platform::FrameTask StartMusicAfterThisFrame(std::string name);
    void CancelPendingMusic();

    platform::TaskId pendingMusic = 0;
    BoolHashed musicIsMute{"MusicIsMute"};
    BoolHashed soundIsMute{"SoundIsMute"};
};
