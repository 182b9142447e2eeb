#pragma once

#include <SDL_mixer.h>

#include <string>

namespace platform {

// SDL2_mixer, loaded when audio first opens instead of at start-up: linked in, it and the
// decoders it pulls in (eleven libraries nothing else needs) cost every start of the
// application their symbol lookup before main. The Mix_* functions the audio backend calls
// are defined beside this class and forward to the library loaded here; while it cannot be
// loaded, Mix_OpenAudioDevice fails with the reason, which the player reports as the
// application running silent.
class MixerLibrary {
public:
    // Loads the library and its functions once, from any thread.
    static const MixerLibrary& Get();
    // Starts Get() on a thread of its own, once: the start-up goes on building its window
    // while the loader maps the mixer and its decoders, and the first Get() on the main
    // thread waits only for what is left. Joined at exit.
    static void LoadInBackground();

    bool Loaded() const { return loaded; }
    // Why the library did not load; empty once it has.
    const std::string& Error() const { return error; }

    int (*allocateChannels)(int) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*fadeOutChannel)(int, int) = nullptr;
    int (*fadeOutMusic)(int) = nullptr;
    void (*freeChunk)(Mix_Chunk*) = nullptr;
    void (*freeMusic)(Mix_Music*) = nullptr;
    int (*haltChannel)(int) = nullptr;
    int (*haltMusic)() = nullptr;
    Mix_Music* (*loadMus)(const char*) = nullptr;
    Mix_Chunk* (*loadWav)(const char*) = nullptr;
    double (*musicDuration)(Mix_Music*) = nullptr;
    int (*openAudioDevice)(int, Uint16, int, int, const char*, int) = nullptr;
    int (*playChannel)(int, Mix_Chunk*, int) = nullptr;
    int (*playMusic)(Mix_Music*, int) = nullptr;
    int (*playing)(int) = nullptr;
    int (*playingMusic)() = nullptr;
    int (*querySpec)(int*, Uint16*, int*) = nullptr;
    Mix_Chunk* (*quickLoadRaw)(Uint8*, Uint32) = nullptr;
    int (*volume)(int, int) = nullptr;
    int (*volumeMusic)(int) = nullptr;

private:
    MixerLibrary();

    bool loaded = false;
    std::string error;
};

}  // namespace platform
