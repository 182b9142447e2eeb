#pragma once

#include <string>

#include "backend/SectionModel.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The section screen's block for the section's introductory video.
class SectionVideo {
public:
    static constexpr const char* kVideoDescription = "Вводный урок";

    // Title, lesson count and the video button's only tap action: the video dialog, whose
    // button plays the section's video.
    void Start(const SectionModel& model);

    platform::Weak<platform::Text> videoTitle;
    platform::Weak<platform::Text> countText;
    platform::Weak<platform::Button> videoButton;
    std::string videoLink;
};
