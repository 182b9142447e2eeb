/*
 * Turns resource names into cached clips and plays them through one audio back end. Clip opens the
 * device on first need; Play does not, and returns 0 while there is no back end, so a clip is
 * asked for first. The loop flag given to Play picks the channel, and what started is remembered
 * so that Music and TakeStartedEffects can report it.
 */
#include "platform/media/AudioPlayer.h"

#include <SDL_stdinc.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/media/SdlAudioBackend.h"

namespace platform {

AudioPlayer& AudioPlayer::Instance() {
    static AudioPlayer player;
    return player;
}

AudioPlayer::~AudioPlayer() {
    Close();
}

void AudioPlayer::Configure(const AudioPlayerOptions& value) {
    options = value;
}

void AudioPlayer::Prepare() {
    if (!openTried) {
        SdlAudioBackend::Prepare();
    }
}

// Clips come from the back end that decoded them, so they are dropped before that back end is
// closed or replaced. Clearing the failed names lets the next back end try them again. `music` may
// stay stale: with musicVoice at 0 it is not reported.
void AudioPlayer::Forget() {
    clips.clear();
    failedClips.clear();
    musicVoice = 0;
    startedEffects.clear();
}

void AudioPlayer::Close() {
    Forget();
    backend.reset();
    openTried = false;
}

void AudioPlayer::SetBackend(std::unique_ptr<AudioBackend> value) {
    Forget();
    backend = std::move(value);
    // Counts as opened even when `value` is null, so a null back end keeps sound off instead of
    // letting EnsureOpen choose SDL.
    openTried = true;
}

std::string AudioPlayer::DriverName() const {
    return backend ? backend->DriverName() : std::string();
}

bool AudioPlayer::EnsureOpen() {
    if (openTried) {
        return backend != nullptr;
    }
    // Set before the attempt, so that a failure is remembered too: later calls return false
    // without opening and logging again, until Close resets it.
    openTried = true;
    std::optional<std::string> driver;
    if (options.silentDriver && SDL_getenv("SDL_AUDIODRIVER") == nullptr) {
        driver = "dummy";
    }
    auto opened = SdlAudioBackend::Open(driver);
    // An empty `driver` also differs from "dummy", so the usual run falls back here. A silent run
    // that already failed with the dummy driver does not try it twice.
    if (!opened.backend && driver != "dummy") {
        Log::Warning("No audio device could be opened (" + opened.error +
                     "); the application runs silent");
        opened = SdlAudioBackend::Open("dummy");
    }
    if (!opened.backend) {
        Log::Error("Sound is off: " + opened.error);
        return false;
    }
    backend = std::move(opened.backend);
    Log::Info("Sound plays through the " + backend->DriverName() + " audio driver");
    return true;
}

std::shared_ptr<AudioClip> AudioPlayer::Clip(const std::string& resourceName) {
    if (auto it = clips.find(resourceName); it != clips.end()) {
        return it->second;
    }
    if (failedClips.contains(resourceName) || !EnsureOpen()) {
        return nullptr;
    }
    const auto file = Resources::Find(resourceName);
    if (!file) {
        failedClips.insert(resourceName);
        Log::Error("The sound " + resourceName + " is missing; it will not play");
        return nullptr;
    }
    // "Clips/BackMusic" has its last slash at 5, so the name is "BackMusic"; a name without a
    // slash is kept whole.
    const std::string::size_type slash = resourceName.rfind('/');
    const std::string name =
        slash == std::string::npos ? resourceName : resourceName.substr(slash + 1);
    auto decoded = backend->Decode(name, *file);
    if (!decoded.clip) {
        failedClips.insert(resourceName);
        Log::Error("The sound " + resourceName + " cannot be read (" + decoded.error +
                   "); it will not play");
        return nullptr;
    }
    clips.emplace(resourceName, decoded.clip);
    return decoded.clip;
}

VoiceId AudioPlayer::Play(const AudioClip& clip, const VoiceSettings& settings) {
    if (!backend) {
        return 0;
    }
    const AudioChannel channel = settings.loop ? AudioChannel::Music : AudioChannel::Effect;
    const VoiceId voice = backend->Start(clip, channel, settings);
    if (voice == 0) {
        return 0;
    }
    const Sound sound{clip.Name(), std::clamp(settings.volume, 0.0f, 1.0f), settings.pitch};
    if (channel == AudioChannel::Music) {
        // The replaced music's id no longer matches musicVoice, so a late SetVolume or Stop from
        // its source leaves this record alone.
        musicVoice = voice;
        music = sound;
    } else {
        // Dropping the oldest first keeps the list at 256 entries at most when nobody takes them.
        if (startedEffects.size() == kRememberedEffects) {
            startedEffects.pop_front();
        }
        startedEffects.push_back(sound);
    }
    return voice;
}

void AudioPlayer::SetVolume(VoiceId voice, float volume) {
    if (!backend || voice == 0) {
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    backend->SetVolume(voice, volume);
    if (voice == musicVoice) {
        music.volume = volume;
    }
}

void AudioPlayer::Stop(VoiceId voice) {
    if (!backend || voice == 0) {
        return;
    }
    backend->Stop(voice);
    if (voice == musicVoice) {
        musicVoice = 0;
    }
}

bool AudioPlayer::IsPlaying(VoiceId voice) const {
    return backend && voice != 0 && backend->IsPlaying(voice);
}

std::optional<AudioPlayer::Sound> AudioPlayer::Music() const {
    // The back end is asked because music can end by itself while musicVoice still holds its id.
    if (!IsPlaying(musicVoice)) {
        return std::nullopt;
    }
    return music;
}

std::vector<AudioPlayer::Sound> AudioPlayer::TakeStartedEffects() {
    std::vector<Sound> taken(startedEffects.begin(), startedEffects.end());
    startedEffects.clear();
    return taken;
}

}  // namespace platform
