#pragma once

#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The controls of the dialog shown after a won game.
struct WinModal {
    platform::Weak<platform::Text> timeText;
    platform::Weak<platform::Text> percentText;
    platform::Weak<platform::Button> backButton;
    platform::Weak<platform::Button> retryButton;
};
