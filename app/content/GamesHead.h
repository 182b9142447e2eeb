#pragma once

#include "backend/LessonModel.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The games list's header: a back button labelled with the lesson's title.
class GamesHead {
public:
    // The label becomes the title; the button's only tap action goes back.
    void Start(const LessonModel& model);

    platform::Weak<platform::Button> prevStateButton;
    platform::Weak<platform::Text> backButtonText;
};
