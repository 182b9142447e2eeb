#pragma once

#include "platform/core/Weak.h"
#include "platform/ui/Button.h"

// The controls of the invitation to the guide.
struct GidModal {
    platform::Weak<platform::Button> checkButton;
};
