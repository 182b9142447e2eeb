#pragma once

#include <string>

#include "ui/BoolHashed.h"

// The sound service every screen calls: the background music and short effects.
class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    // Stored, not consulted by any playback.
    virtual const BoolHashed& MusicIsMute() const = 0;
    // True silences the music and every effect.
    virtual const BoolHashed& SoundIsMute() const = 0;

    virtual void PlayOneShot(const std::string& name) = 0;
    virtual void PlayOneShot(const std::string& name, float pitch) = 0;
    virtual void PlayOneShot(const std::string& name, float pitch, float volume) = 0;
    virtual void PlayBackgroundMusic(const std::string& name) = 0;
    virtual void StopBackgroundMusic() = 0;
};
