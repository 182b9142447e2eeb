#pragma once

#include "backend/LessonModel.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The lesson screen's header: a back button and a fixed title beside it.
class LessonHead {
public:
    static constexpr const char* kHeader = "Урок";

    // The back button's only tap action: the section's entries are rendered again (so the
    // progress reached in the games shows there), then the previous screen.
    void Start(const LessonModel& model);

    platform::Weak<platform::Button> prevStateButton;
    // Set by the layout, never by code.
    platform::Weak<platform::Text> header;
};
