#pragma once

#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Text.h"

// The controls of the error dialog.
struct ErrorModal {
    platform::Weak<platform::Text> descText;
    platform::Weak<platform::Button> closeButton;
    // The optional action button and its label.
    platform::Weak<platform::Button> button;
    platform::Weak<platform::Text> buttonText;
    // Technical detail, offered only in development builds.
    platform::Weak<platform::Button> detailButton;
    platform::Weak<platform::Text> detailText;
    platform::Weak<platform::ContentSizeFitter> contentSizeFitter;
};
