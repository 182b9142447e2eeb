#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
}
class ImageUrl;

// The lesson's embedded video player in its place in the lesson layout (the object
// `videoPlayerController`), with the three calls the lesson screen makes on it. Until the
// video player controller takes this place, it shows the lesson's picture under a play
// button and the calls only keep the link: nothing plays yet.
class LessonPlayer : public platform::Component {
public:
    std::string TypeName() const override { return "LessonPlayer"; }

    // Loads `link` in the place (the lesson's player is never the main one).
    void Init(const std::string& link, bool mainPlayer);
    // The play button, and the first-visit dialog's «watch».
    void HANDLER_Play();
    // The lesson screen is leaving: playback stops and the music comes back.
    void Stop();
    // The picture the place shows until the video plays.
    void ShowPoster(const std::string& url);

    platform::Weak<ImageUrl> poster;
    platform::Weak<platform::Button> playButton;
    std::string videoLink;
};
