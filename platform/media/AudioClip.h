#pragma once

#include <string>
#include <utility>

namespace platform {

// A sound loaded once from the resources and shared by every source that plays it. The
// back end that loaded it derives from this to keep its samples or its stream.
class AudioClip {
public:
    AudioClip(std::string name, double length) : name(std::move(name)), length(length) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    virtual ~AudioClip() = default;

    // The clip's own name: "BackMusic" for the resource "Clips/BackMusic".
    const std::string& Name() const { return name; }
    // Seconds, at pitch 1.
    double Length() const { return length; }

private:
    std::string name;
    double length;
};

}  // namespace platform
