#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace platform {

class Object;
class Graphic;

// Routes touches (the mouse is touch 0) to UI elements: a press goes to the topmost
// raycast-receiving graphic under the pointer, in canvas order; click on release over the
// same element; drags to the element that took the press; enter and exit to whatever is
// under the pointer as it moves, also while a finger is down and dragging.
class EventSystem {
public:
    static EventSystem& Instance();
    // Runs at the start of each frame's OnFrame pass (registered with the engine).
    void Process();
    // The topmost graphic under a point, if any.
    Graphic* Raycast(Vec2 canvasPoint) const;
    // Path of the object that last took a click (for the automation driver).
    std::string lastClickPath;
    void Reset();
};

}  // namespace platform
