#pragma once

#include "backend/SectionModel.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The section screen's header: a back button labelled with the section title.
class SectionHead {
public:
    // The label becomes the title; the button's only tap action goes back.
    void Start(const SectionModel& model);

    platform::Weak<platform::Button> prevStateButton;
    platform::Weak<platform::Text> backButtonText;
};
