#pragma once

#include "platform/core/Weak.h"
#include "platform/ui/Button.h"

// The controls of the no-connection dialog.
struct NoConnectionModal {
    // The retry button.
    platform::Weak<platform::Button> checkButtoon;
};
