#pragma once

#include "backend/GameModel.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The word grid's header: the back button and the title the layout writes.
class BaldaHead {
public:
    // The back button's only tap action goes back to the games list.
    void Start(const GameModel& model);

    platform::Weak<platform::Button> prevStateButton;
    platform::Weak<platform::Text> header;
};
