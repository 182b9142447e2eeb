/*
 * Turns raw input events into the state that the rest of a frame reads. The Queue calls only
 * append to one list; BeginFrame clears or resets what the last frame left, then replays the list
 * in order into the touches, the wheel sum, the text and the keyboard record. Pointer events that
 * do not fit into this frame go back into the queue for the next. List and state sit in one shared
 * instance without a lock, so queueing and reading must not run on two threads at once.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace platform {

Input& Input::Instance() {
    static Input input;
    return input;
}

void Input::QueueBackKey() {
    queue.push_back({EventKind::Back});
}

void Input::QueuePointerDown(int fingerId, Vec2 position) {
    queue.push_back({EventKind::Down, fingerId, position});
}

void Input::QueuePointerMove(int fingerId, Vec2 position) {
    queue.push_back({EventKind::Move, fingerId, position});
}

void Input::QueuePointerUp(int fingerId, Vec2 position) {
    queue.push_back({EventKind::Up, fingerId, position});
}

// A cancel brings no position, so the queued one stays at its default and BeginFrame must not read
// it.
void Input::QueuePointerCancel(int fingerId) {
    queue.push_back({EventKind::Cancel, fingerId});
}

void Input::QueuePointerHover(Vec2 position) {
    queue.push_back({EventKind::Hover, 0, position});
}

void Input::QueuePointerLeave() {
    queue.push_back({EventKind::Leave});
}

void Input::QueueWheel(float notches) {
    QueuedEvent e{EventKind::Wheel};
    e.wheel = notches;
    queue.push_back(e);
}

void Input::QueueText(const std::string& utf8) {
    if (utf8.empty()) {
        return;
    }
    QueuedEvent e{EventKind::Keyboard};
    e.keyboard.kind = KeyboardEvent::Kind::Text;
    e.keyboard.text = utf8;
    queue.push_back(e);
}

// Unlike QueueText this lets empty text through, because an empty composition tells readers that
// the last one is over.
void Input::QueueComposition(const std::string& utf8, int caret) {
    QueuedEvent e{EventKind::Keyboard};
    e.keyboard.kind = KeyboardEvent::Kind::Composition;
    e.keyboard.text = utf8;
    e.keyboard.compositionCaret = caret;
    queue.push_back(e);
}

void Input::QueueKey(const KeyPress& press) {
    QueuedEvent e{EventKind::Keyboard};
    e.keyboard.kind = KeyboardEvent::Kind::Press;
    e.keyboard.press = press;
    // A press copied from an earlier frame may still carry the flag, which would hide it from
    // UnhandledKeyPresses.
    e.keyboard.press.handled = false;
    queue.push_back(e);
}

// The index counts into KeyboardEvents() of the current frame and is void after the next
// BeginFrame or Clear; one past the end is ignored.
void Input::MarkHandled(std::size_t index) {
    if (index < keyboard.size()) {
        keyboard[index].press.handled = true;
    }
}

std::vector<KeyPress> Input::UnhandledKeyPresses() {
    std::vector<KeyPress> presses;
    for (const KeyboardEvent& e : Instance().keyboard) {
        if (e.kind == KeyboardEvent::Kind::Press && !e.press.handled) {
            presses.push_back(e.press);
        }
    }
    return presses;
}

// Drops queued events too, and touches vanish without an Ended or Cancelled phase.
void Input::Clear() {
    queue.clear();
    touches.clear();
    backDown = false;
    wheel = 0;
    text.clear();
    keyboard.clear();
    pointerPosition = {};
    pointerKnown = false;
}

void Input::BeginFrame() {
    backDown = false;
    wheel = 0;
    text.clear();
    keyboard.clear();
    // Touches that ended or were cancelled last frame are gone; the rest stand still
    // unless an event of this frame moves them.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended ||
                                            t.phase == TouchPhase::Cancelled;
                                 }),
                  touches.end());
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    auto find = [this](int id) -> Touch* {
        for (Touch& t : touches) {
            if (t.fingerId == id) {
                return &t;
            }
        }
        return nullptr;
    };
    // One phase change per touch per frame: a later event for the same finger waits
    // for the next frame, so a down and an up queued together give Began then Ended.
    std::vector<QueuedEvent> later;
    std::vector<int> changed;
    for (QueuedEvent& e : queue) {
        bool pointer = e.kind == EventKind::Down || e.kind == EventKind::Move ||
                       e.kind == EventKind::Up || e.kind == EventKind::Cancel;
        bool alreadyChanged =
            pointer && std::find(changed.begin(), changed.end(), e.fingerId) != changed.end();
        if (alreadyChanged && e.kind == EventKind::Move && later.empty()) {
            // Several moves in one frame merge into one.
            if (Touch* t = find(e.fingerId)) {
                // Deltas add up to the whole way of the frame: from x 10 to 14 gives 4, then on to
                // 20 gives 4 + 6 = 10. The phase stays, so a down followed by a move is still
                // Began.
                t->delta = t->delta + (e.position - t->position);
                t->position = e.position;
            }
            if (e.fingerId == 0) {
                pointerPosition = e.position;
                pointerKnown = true;
            }
            continue;
        }
        // Once one pointer event waits, the later ones of other fingers wait too, which keeps
        // their order. Down 0, up 0, down 1 gives Began for 0 now, then Ended for 0 and Began for
        // 1 in the next frame.
        if (alreadyChanged || (pointer && !later.empty())) {
            later.push_back(e);
            continue;
        }
        // Finger 0 doubles as the mouse. Cancel is left out since its default position would throw
        // the pointer to the origin.
        if (pointer && e.kind != EventKind::Cancel && e.fingerId == 0) {
            pointerPosition = e.position;
            pointerKnown = true;
        }
        switch (e.kind) {
            case EventKind::Back:
                backDown = true;
                break;
            case EventKind::Down:
                // A down for a finger still listed restarts its touch, so an id does not appear
                // twice.
                if (Touch* t = find(e.fingerId)) {
                    t->position = e.position;
                    t->phase = TouchPhase::Began;
                } else {
                    touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                }
                changed.push_back(e.fingerId);
                break;
            case EventKind::Move:
                if (Touch* t = find(e.fingerId)) {
                    t->delta = e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Moved;
                    changed.push_back(e.fingerId);
                }
                break;
            case EventKind::Up:
                if (Touch* t = find(e.fingerId)) {
                    t->delta = e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                    changed.push_back(e.fingerId);
                }
                break;
            case EventKind::Cancel:
                if (Touch* t = find(e.fingerId)) {
                    t->phase = TouchPhase::Cancelled;
                    changed.push_back(e.fingerId);
                }
                break;
            case EventKind::Wheel:
                wheel += e.wheel;
                break;
            case EventKind::Keyboard:
                if (e.keyboard.kind == KeyboardEvent::Kind::Text) {
                    text += e.keyboard.text;
                }
                keyboard.push_back(std::move(e.keyboard));
                break;
            // Hover is not counted as a pointer event above, so it applies now even when finger
            // events wait.
            case EventKind::Hover:
                pointerPosition = e.position;
                pointerKnown = true;
                break;
            case EventKind::Leave:
                pointerKnown = false;
                break;
        }
    }
    queue = std::move(later);
}

}  // namespace platform
