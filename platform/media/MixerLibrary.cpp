#include "platform/media/MixerLibrary.h"

#include <new>
#include <thread>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

// The library's file by its soname: the major version of the API it was built for.
std::string LibraryFile() {
    return "libSDL2_mixer-" + std::to_string(SDL_MIXER_MAJOR_VERSION) + ".0.so.0";
}

}  // namespace

// Not logged here: the failure reaches the audio player through Mix_OpenAudioDevice, which
// reports it once, as the application running silent.
MixerLibrary::MixerLibrary() {
    // Kept loaded for the rest of the run: the mixer's callback runs on SDL's audio thread.
    SharedLibrary library(LibraryFile(), "SDL2_mixer");
    library.Resolve("Mix_AllocateChannels", allocateChannels);
    library.Resolve("Mix_CloseAudio", closeAudio);
    library.Resolve("Mix_FadeOutChannel", fadeOutChannel);
    library.Resolve("Mix_FadeOutMusic", fadeOutMusic);
    library.Resolve("Mix_FreeChunk", freeChunk);
    library.Resolve("Mix_FreeMusic", freeMusic);
    library.Resolve("Mix_HaltChannel", haltChannel);
    library.Resolve("Mix_HaltMusic", haltMusic);
    library.Resolve("Mix_LoadMUS", loadMus);
    library.Resolve("Mix_LoadWAV", loadWav);
    library.Resolve("Mix_MusicDuration", musicDuration);
    library.Resolve("Mix_OpenAudioDevice", openAudioDevice);
    library.Resolve("Mix_PlayChannel", playChannel);
    library.Resolve("Mix_PlayMusic", playMusic);
    library.Resolve("Mix_Playing", playing);
    library.Resolve("Mix_PlayingMusic", playingMusic);
    library.Resolve("Mix_QuerySpec", querySpec);
    library.Resolve("Mix_QuickLoad_RAW", quickLoadRaw);
    library.Resolve("Mix_Volume", volume);
    library.Resolve("Mix_VolumeMusic", volumeMusic);
    loaded = library.Loaded();
    error = library.Error();
}

const MixerLibrary& MixerLibrary::Get() {
    // Never destroyed: the audio player, made before it, still closes the device through it
    // at exit.
    alignas(MixerLibrary) static unsigned char storage[sizeof(MixerLibrary)];
    static const MixerLibrary* library = new (storage) MixerLibrary();
    return *library;
}

void MixerLibrary::LoadInBackground() {
    // The process never ends while the loader is half-way through the library.
    struct Loader {
        std::thread thread{[] { Get(); }};
        ~Loader() { thread.join(); }
    };
    static Loader loader;
}

}  // namespace platform

// The mixer's API as the audio backend calls it. Only Mix_OpenAudioDevice can be reached
// without a loaded library: everything else needs the backend it opens, or what that
// backend decoded.
using platform::MixerLibrary;

extern "C" {

int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                        const char* device, int allowedChanges) {
    const MixerLibrary& mixer = MixerLibrary::Get();
    if (!mixer.Loaded()) {
        SDL_SetError("%s", mixer.Error().c_str());
        return -1;
    }
    return mixer.openAudioDevice(frequency, format, channels, chunksize, device, allowedChanges);
}

int Mix_AllocateChannels(int numchans) {
    return MixerLibrary::Get().allocateChannels(numchans);
}

void Mix_CloseAudio(void) {
    MixerLibrary::Get().closeAudio();
}

int Mix_FadeOutChannel(int which, int ms) {
    return MixerLibrary::Get().fadeOutChannel(which, ms);
}

int Mix_FadeOutMusic(int ms) {
    return MixerLibrary::Get().fadeOutMusic(ms);
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    MixerLibrary::Get().freeChunk(chunk);
}

void Mix_FreeMusic(Mix_Music* music) {
    MixerLibrary::Get().freeMusic(music);
}

int Mix_HaltChannel(int channel) {
    return MixerLibrary::Get().haltChannel(channel);
}

int Mix_HaltMusic(void) {
    return MixerLibrary::Get().haltMusic();
}

Mix_Music* Mix_LoadMUS(const char* file) {
    return MixerLibrary::Get().loadMus(file);
}

Mix_Chunk* Mix_LoadWAV(const char* file) {
    return MixerLibrary::Get().loadWav(file);
}

double Mix_MusicDuration(Mix_Music* music) {
    return MixerLibrary::Get().musicDuration(music);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return MixerLibrary::Get().playChannel(channel, chunk, loops);
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
    return MixerLibrary::Get().playMusic(music, loops);
}

int Mix_Playing(int channel) {
    return MixerLibrary::Get().playing(channel);
}

int Mix_PlayingMusic(void) {
    return MixerLibrary::Get().playingMusic();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    return MixerLibrary::Get().querySpec(frequency, format, channels);
}

Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    return MixerLibrary::Get().quickLoadRaw(mem, len);
}

int Mix_Volume(int channel, int volume) {
    return MixerLibrary::Get().volume(channel, volume);
}

int Mix_VolumeMusic(int volume) {
    return MixerLibrary::Get().volumeMusic(volume);
}

}  // extern "C"
