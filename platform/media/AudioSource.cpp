/*
 * Ties one voice of the shared AudioPlayer to a component, so that each source has at most one
 * sound to change or stop.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/media/AudioPlayer.h"

namespace platform {

void AudioSource::SetVolume(float value) {
    // With no sound started, `voice` is 0 and the player ignores the call; the stored volume then
    // serves the next Play.
    volume = std::clamp(value, 0.0f, 1.0f);
    AudioPlayer::Instance().SetVolume(voice, volume);
}

void AudioSource::Play() {
    Stop();
    if (!clip) {
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("The sound " + clip->Name() + " was not played: " + GetObject().Name() +
                     " is inactive");
        return;
    }
    voice = AudioPlayer::Instance().Play(*clip, {volume, pitch, loop});
}

void AudioSource::Stop() {
    if (voice != 0) {
        AudioPlayer::Instance().Stop(voice);
        voice = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return AudioPlayer::Instance().IsPlaying(voice);
}

}  // namespace platform
