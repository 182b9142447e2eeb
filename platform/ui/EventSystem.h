#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace platform {

class Object;
class Component;
class Graphic;

// Routes touches (the mouse is touch 0) to UI elements: a press goes to the topmost
// raycast-receiving graphic under the pointer, in canvas order; click on release over the
// same element; drags to the element that took the press; enter and exit to whatever is
// under the pointer as it moves, also while a finger is down and dragging.
//
// Each event goes to the nearest object, from the hit graphic's upwards, with a handler
// of its kind. A press that moves kDragThreshold units starts a drag; when the drag goes
// to another object than the press (a scroll view around a button), the press is
// released at once and no click follows. Enter and exit go to every object that the
// pointer's hit chain (the hit object and its ancestors) gains or loses, exits first.
// The mouse keeps its hover after a release; other fingers exit on release. The wheel
// scrolls what lies under Input::PointerPosition(). A press outside the focused input
// field leaves that field.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10;

    static EventSystem& Instance();
    // Runs at the start of each frame's OnFrame pass (registered with the engine).
    void Process();
    // The topmost graphic under a point, if any.
    Graphic* Raycast(Vec2 canvasPoint) const;
    // Path of the object that last took a click (for the automation driver): the object
    // whose click handler got it, or the hit object when it had none; empty when a press
    // hit nothing or turned into a drag.
    std::string lastClickPath;
    void Reset();

    // Names from a root, joined by '/'.
    static std::string PathOf(const Object& object);
    // Whether a pointer is pressed and has started a drag.
    bool IsDragging(int pointerId) const;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        bool clickable = false;
        Vec2 pressPosition;
        Vec2 position;
        Weak<Object> pressObject;
        Weak<Component> downHandler;
        Weak<Component> clickHandler;
        Weak<Component> dragHandler;
        Weak<Object> hoverTarget;
        std::vector<Weak<Object>> hovered;  // the hit chain, deepest first
        bool hoverKnown = false;
    };
    Pointer& PointerFor(int id);
    void Press(Pointer& p, Vec2 position);
    void Move(Pointer& p, Vec2 position, Vec2 delta);
    void Release(Pointer& p, Vec2 position, bool cancelled);
    void Hover(Pointer& p, Object* target);
    void Scroll(float delta);

    std::vector<Pointer> pointers;
    std::optional<Vec2> lastMousePosition;
};

}  // namespace platform
