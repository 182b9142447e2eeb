/*
 * Plays each sound from an object of its own, built in the tree with an audio source on it. The
 * first manager created claims Instance and schedules the opening track as a frame task; starting
 * or stopping music directly cancels that task first. The mute flag is read again at each
 * playback, and weak references to the current music let the sound toggle reach it while it plays.
 */
#include "ui/AudioManager.h"

#include "platform/core/Object.h"
#include "platform/core/TimerService.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSource.h"

platform::Weak<AudioManager> AudioManager::Instance;

AudioManager& AudioManager::CreateOn(platform::Object& host) {
    return host.AddComponent<AudioManager>();
}

void AudioManager::OnCreated() {
    // A later manager leaves here with pendingMusic still 0, so it neither replaces Instance nor
    // starts a second track.
    if (Instance) {
        return;
    }
    Instance = this;
    GetObject().MarkSurviveSceneLoads();
    platform::AudioPlayer::Instance().Prepare();
    pendingMusic = StartTask(StartMusicAfterThisFrame("BackMusic"));
}

platform::FrameTask AudioManager::StartMusicAfterThisFrame(std::string name) {
    co_await platform::EndOfFrame();
    // Cleared before the call below: PlayBackgroundMusic cancels a pending task and would
    // otherwise stop the very task that is running it.
    pendingMusic = 0;
    PlayBackgroundMusic(name);
}

void AudioManager::CancelPendingMusic() {
    if (pendingMusic != 0) {
        StopTask(pendingMusic);
        pendingMusic = 0;
    }
}

std::shared_ptr<platform::AudioClip> AudioManager::operator[](const std::string& name) const {
    return platform::AudioPlayer::Instance().Clip("Clips/" + name);
}

void AudioManager::PlayOneShot(const std::string& name) {
    PlayOneShot(name, 1);
}

void AudioManager::PlayOneShot(const std::string& name, float pitch) {
    PlayOneShot(name, pitch, soundIsMute.Value() ? 0.0f : 1.0f);
}

void AudioManager::PlayOneShot(const std::string& name, float pitch, float volume) {
    // Checked here as well, so an explicit volume cannot make an effect heard while the sound is
    // muted.
    if (soundIsMute.Value()) {
        return;
    }
    platform::Object& effect = platform::Object::Create("Audio: " + name, &GetObject());
    auto& source = effect.AddComponent<platform::AudioSource>();
    std::shared_ptr<platform::AudioClip> clip = (*this)[name];
    // A missing clip counts as length 0, so its object is due for removal without delay.
    const double length = clip ? clip->Length() : 0;
    source.SetClip(std::move(clip));
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.Play();
    // Application time: the sound plays in real time also while the game time is paused.
    platform::Weak<platform::Object> done(effect);
    platform::TimerService::Instance().Register(
        length,
        [done] {
            // The object may already be gone by the time the timer fires; the weak reference then
            // yields null and nothing is destroyed twice.
            if (platform::Object* object = done.Get()) {
                platform::Destroy(*object);
            }
        },
        false, platform::TimerTime::Application);
}

void AudioManager::PlayBackgroundMusic(const std::string& name) {
    CancelPendingMusic();
    platform::Object& object = platform::Object::Create("Music: " + name);
    object.MarkSurviveSceneLoads();
    auto& source = object.AddComponent<platform::AudioSource>();
    source.SetClip((*this)[name]);
    // Muted music still runs, at volume 0, so SetVolume(true) makes it audible without starting it
    // again.
    source.SetVolume(soundIsMute.Value() ? 0.0f : 1.0f);
    source.SetPitch(1);
    source.SetLoop(true);
    source.Play();
    music = &object;
    musicAudio = &source;
}

void AudioManager::StopBackgroundMusic() {
    // Without this, a stop requested before the opening track begins would be undone when the
    // pending task ran.
    CancelPendingMusic();
    if (platform::AudioSource* source = musicAudio.Get()) {
        source->Stop();
    }
    if (platform::Object* object = music.Get()) {
        platform::Destroy(*object);
    }
}

void AudioManager::SetVolume(bool isOn) {
    // The store holds mute, the opposite of the argument: SetVolume(true) writes false and sets
    // the music to 1.
    soundIsMute.SetValue(!isOn);
    if (platform::AudioSource* source = musicAudio.Get()) {
        source->SetVolume(isOn ? 1.0f : 0.0f);
    }
}
