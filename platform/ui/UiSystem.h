#pragma once

namespace platform {

class Engine;

// Hooks the UI into the frame loop: event routing after input, the layout pass after
// timers.
class UiSystem {
public:
    static void Install(Engine& engine);
};

}  // namespace platform
