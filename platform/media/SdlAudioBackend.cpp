/*
 * Plays clips through SDL2_mixer, with one music stream and a growing set of effect channels. Open
 * sets up the device, Decode checks a file and makes a clip bound to this backend, and Start plays
 * the clip and hands out a voice number. SetVolume, Stop and IsPlaying turn that number back into
 * the music stream or a channel through `musicVoice` and `voices`. A voice whose place was taken
 * by a newer sound is no longer found, so late calls with it do nothing.
 */
#include "platform/media/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/core/Log.h"
#include "platform/media/MixerLibrary.h"

namespace platform {

namespace {

constexpr int kFirstChannels = 16;
// Long enough that a stop never clicks, short enough that it reads as at once.
constexpr int kStopFadeMilliseconds = 20;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkHandle = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using MusicHandle = std::unique_ptr<Mix_Music, MusicDeleter>;

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64, and 1.7 is cut to 1
// and gives 128.
int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// A clip streams from its file when it is music, so a long loop never sits decoded in
// memory; as an effect it is decoded into the device's format on first use, with copies
// resampled for the pitches asked for so far.
class SdlAudioBackend::Clip : public AudioClip {
public:
    Clip(std::string name, double length, const SdlAudioBackend& owner, DeviceFormat device,
         std::filesystem::path file, MusicHandle music)
        : AudioClip(std::move(name), length),
          owner(&owner),
          device(device),
          file(std::move(file)),
          music(std::move(music)) {}

    bool DecodedBy(const SdlAudioBackend& backend) const { return owner == &backend; }
    Mix_Music* Music() const { return music.get(); }

    // Null when the file does not decode as a whole (logged the first time). A pitch other
    // than 1 plays a copy resampled from frequency × pitch to the device's frequency: higher
    // and shorter, as a tape played faster.
    Mix_Chunk* ForPitch(float pitch) const {
        // The file is tried once: after a failure `chunkFailed` keeps later calls from reading it
        // again, and they return null at once.
        if (!chunk && !chunkFailed) {
            chunk.reset(Mix_LoadWAV(file.c_str()));
            if (!chunk) {
                chunkFailed = true;
                Log::Error("The sound " + Name() + " cannot be decoded (" + Mix_GetError() +
                           "); it will not play");
            }
        }
        if (!chunk) {
            return nullptr;
        }
        // Pitches are told apart in thousandths, from 250 to 4000. A pitch of 1.0004 rounds to
        // 1000 and so shares the original chunk.
        const long key = std::lround(std::clamp(pitch, 0.25f, 4.0f) * 1000);
        if (key == 1000) {
            return chunk.get();
        }
        if (auto it = resampled.find(key); it != resampled.end()) {
            return it->second.chunk.get();
        }
        SDL_AudioCVT cvt;
        // The samples are declared to have this rate and are then converted to the device's. At
        // 44100 Hz and pitch 1.5 that is 66150, so the copy keeps two thirds of the samples and
        // lasts two thirds as long.
        const int sourceRate = static_cast<int>(device.frequency * key / 1000);
        // When the conversion cannot be set up, run or wrapped in a chunk, the clip plays at its
        // own pitch rather than not at all.
        if (SDL_BuildAudioCVT(&cvt, device.format, static_cast<Uint8>(device.channels), sourceRate,
                              device.format, static_cast<Uint8>(device.channels),
                              device.frequency) < 0) {
            return chunk.get();
        }
        Resampled copy;
        // SDL converts in place, so the buffer must hold the largest intermediate size, `len_mult`
        // times the source, and not just the source itself.
        copy.data.resize(static_cast<std::size_t>(chunk->alen) * std::max(1, cvt.len_mult));
        std::memcpy(copy.data.data(), chunk->abuf, chunk->alen);
        cvt.buf = copy.data.data();
        cvt.len = static_cast<int>(chunk->alen);
        if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
            return chunk.get();
        }
        // Bytes for one sample on every channel: 16-bit stereo gives 16 / 8 * 2 = 4. The length is
        // cut to a multiple of it, so 1003 bytes become 1000 and the copy never ends inside a
        // frame.
        const int frame = static_cast<int>(SDL_AUDIO_BITSIZE(device.format) / 8) * device.channels;
        const auto length = static_cast<Uint32>(cvt.len_cvt - cvt.len_cvt % frame);
        // QuickLoad leaves the samples to us: they live in `data` beside the chunk.
        copy.chunk.reset(Mix_QuickLoad_RAW(copy.data.data(), length));
        if (!copy.chunk) {
            return chunk.get();
        }
        return resampled.emplace(key, std::move(copy)).first->second.chunk.get();
    }

private:
    struct Resampled {
        std::vector<Uint8> data;
        ChunkHandle chunk;
        Resampled() = default;
        // Moving the vector hands over its buffer without reallocating, so the chunk still points
        // at its samples once the copy is in the map.
        Resampled(Resampled&&) = default;
        // The chunk goes before the samples it points into.
        ~Resampled() { chunk.reset(); }
    };

    // Only compared by address, never followed, because a clip may outlive its backend.
    const SdlAudioBackend* owner;
    DeviceFormat device;
    std::filesystem::path file;
    MusicHandle music;
    // The cached sounds are mutable because Start gets a const clip and ForPitch fills them on
    // demand. Nothing locks them, so calls for one clip must not overlap.
    mutable ChunkHandle chunk;
    mutable bool chunkFailed = false;
    // By pitch in thousandths. Copies stay until the clip goes, so every further pitch costs
    // memory for another decoded sound.
    mutable std::map<long, Resampled> resampled;
};

void SdlAudioBackend::Prepare() {
    MixerLibrary::LoadInBackground();
}

SdlAudioBackend::Opened SdlAudioBackend::Open(const std::optional<std::string>& driver) {
    Opened result;
    if (driver) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver->c_str(), SDL_HINT_OVERRIDE);
    } else {
        // Drops a driver forced by an earlier Open, which would otherwise still be in effect.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result.error = SDL_GetError();
        return result;
    }
    // The device may come back with another rate or channel count, so the real values are read
    // back below. The sample format is not among the allowed changes.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        result.error = Mix_GetError();
        // Balances the SDL_InitSubSystem above, as the destructor that normally does this has no
        // object to run on yet.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    // From here on the open device belongs to this object, and its destructor closes it.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    int channels = 0;
    Mix_QuerySpec(&backend->device.frequency, &backend->device.format, &channels);
    backend->device.channels = channels;
    const char* name = SDL_GetCurrentAudioDriver();
    backend->driverName = name != nullptr ? name : "unknown";
    Mix_AllocateChannels(kFirstChannels);
    // Entry n stands for mixer channel n, so the size must follow each Mix_AllocateChannels call.
    // 0 means no voice.
    backend->voices.assign(kFirstChannels, 0);
    result.backend = std::move(backend);
    return result;
}

// Undoes Open in reverse: sounds stop while the device is still open (-1 means every channel),
// then the mixer closes, and SDL's audio goes last because the mixer runs on it.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioBackend::Decoded SdlAudioBackend::Decode(const std::string& name,
                                              const std::filesystem::path& file) {
    Decoded result;
    // Opening it as music reads its header only: the file is checked, and its length known.
    MusicHandle music(Mix_LoadMUS(file.c_str()));
    if (!music) {
        result.error = Mix_GetError();
        return result;
    }
    const double length = Mix_MusicDuration(music.get());
    // The mixer reports a length it cannot tell as a negative number, so such a file is refused
    // along with an empty one.
    if (length <= 0) {
        result.error = "it holds no sound";
        return result;
    }
    result.clip = std::make_shared<Clip>(name, length, *this, device, file, std::move(music));
    return result;
}

// Returns the lowest idle channel, or doubles the channels (16, 32, 64) when none is idle, or
// gives -1 at the limit. A channel still fading out counts as playing and is not reused yet.
int SdlAudioBackend::FreeEffectChannel() {
    const int count = static_cast<int>(voices.size());
    for (int channel = 0; channel < count; ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    if (count >= kMaxChannels) {
        return -1;
    }
    const int grown = std::min(kMaxChannels, count * 2);
    Mix_AllocateChannels(grown);
    voices.resize(static_cast<std::size_t>(grown), 0);
    // Channels 0 to count - 1 are all busy, so the first new one is number `count`: growing from
    // 16 to 32 returns 16.
    return count;
}

VoiceId SdlAudioBackend::Start(const AudioClip& clip, AudioChannel channel,
                               const VoiceSettings& settings) {
    const auto* own = dynamic_cast<const Clip*>(&clip);
    // A clip made by another backend is refused, since its samples and its music handle belong to
    // that backend's device.
    if (own == nullptr || !own->DecodedBy(*this)) {
        return 0;
    }
    if (channel == AudioChannel::Music) {
        // The stream plays at its own pitch: music is never asked for another.
        Mix_VolumeMusic(ToMixVolume(settings.volume));
        // For music -1 repeats without end and 1 plays once.
        if (Mix_PlayMusic(own->Music(), settings.loop ? -1 : 1) != 0) {
            return 0;
        }
        // The new number replaces the previous one, so a late Stop for the earlier music cannot
        // end this one.
        musicVoice = ++lastVoice;
        return musicVoice;
    }
    Mix_Chunk* chunk = own->ForPitch(settings.pitch);
    if (chunk == nullptr) {
        return 0;
    }
    const int target = FreeEffectChannel();
    if (target < 0) {
        if (!channelsFullLogged) {
            channelsFullLogged = true;
            Log::Warning("Every sound channel is busy: effects are dropped until one ends");
        }
        return 0;
    }
    // Set before the sound starts, or its first samples would play at the volume the channel was
    // last given.
    Mix_Volume(target, ToMixVolume(settings.volume));
    // This argument counts repeats, so 0 plays the effect once; `settings.loop` is read for music
    // only.
    if (Mix_PlayChannel(target, chunk, 0) < 0) {
        return 0;
    }
    voices[static_cast<std::size_t>(target)] = ++lastVoice;
    return lastVoice;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    // Unused entries hold 0, so searching for voice 0 would find a channel that belongs to nobody.
    if (voice == 0) {
        return -1;
    }
    auto it = std::find(voices.begin(), voices.end(), voice);
    return it == voices.end() ? -1 : static_cast<int>(it - voices.begin());
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (voice != 0 && voice == musicVoice) {
        Mix_VolumeMusic(ToMixVolume(volume));
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel, ToMixVolume(volume));
    }
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (voice != 0 && voice == musicVoice) {
        // Forgotten before the fade: IsPlaying is false at once although the sound lasts up to 20
        // ms more, and a second Stop does nothing. Effects below follow the same rule.
        musicVoice = 0;
        Mix_FadeOutMusic(kStopFadeMilliseconds);
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) {
        return;
    }
    voices[static_cast<std::size_t>(channel)] = 0;
    if (Mix_Playing(channel) != 0) {
        Mix_FadeOutChannel(channel, kStopFadeMilliseconds);
    }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    if (voice != 0 && voice == musicVoice) {
        return Mix_PlayingMusic() != 0;
    }
    const int channel = ChannelOf(voice);
    // An effect that ended by itself keeps its entry until the channel is given away, so finding
    // the channel is not enough and the mixer is asked too.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace platform
