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
class Selectable;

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
// The mouse keeps its hover after a release; other fingers exit on release. The mouse's
// hover is found again every frame, so it follows content that moves under a still mouse,
// and it ends when the mouse leaves the window. The wheel scrolls what lies under
// Input::PointerPosition().
//
// Presses within kMultiClickSeconds and kMultiClickDistance of the one before count up
// (PointerEvent::clickCount: 2 for a double click, 3 for a triple). A press on a focusable,
// interactable control gives it the keyboard focus (no ring); a press on a control that
// is not focusable (a popup's rows) leaves the focus where it is; a press anywhere else
// clears it (so a field being edited ends its edit).
//
// Controls (Selectable) learn whether the pointer hovers them and presses them, and the
// mouse cursor (Cursor) follows what lies under the mouse: an I-beam over an interactable
// text field, a hand over any other interactable control, an arrow elsewhere; while the
// mouse is down it keeps the shape of what it pressed.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10;
    static constexpr double kMultiClickSeconds = 0.5;
    static constexpr float kMultiClickDistance = 6;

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
        int clickCount = 1;
        Vec2 pressPosition;
        Vec2 position;
        Weak<Object> pressObject;
        Weak<Component> downHandler;
        Weak<Component> clickHandler;
        Weak<Component> dragHandler;
        Weak<Selectable> pressControl;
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
    void FocusOnPress(Object* target);
    void RefreshControlStates();

    std::vector<Pointer> pointers;
    std::vector<Weak<Selectable>> statefulControls;  // those told they are hovered or pressed
    // The last press, for counting double and triple clicks.
    double lastPressTime = -1e9;
    Vec2 lastPressPosition;
    int lastPressPointer = -1;
    int lastClickCount = 0;
};

}  // namespace platform
