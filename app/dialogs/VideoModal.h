#pragma once

#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The controls of the dialog that introduces a video.
struct VideoModal {
    platform::Weak<platform::Text> titleText;
    platform::Weak<platform::Text> descText;
    platform::Weak<platform::Button> button;
};
