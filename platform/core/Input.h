#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // canvas units, origin top left
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
};

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Tab };

// What the user did this frame. Back ends (the SDL window, the automation driver)
// queue raw events; the frame loop applies them at the start of the next frame.
class Input {
public:
    static Input& Instance();

    // True during the frame in which the Back key (Escape on desktop) went down.
    static bool BackKeyDown() { return Instance().backDown; }
    static int TouchCount() { return static_cast<int>(Instance().touches.size()); }
    static const Touch& GetTouch(int index) { return Instance().touches.at(index); }
    static const std::vector<Touch>& Touches() { return Instance().touches; }
    static float WheelDelta() { return Instance().wheel; }
    static const std::string& TextTyped() { return Instance().text; }
    static const std::vector<EditKey>& EditKeys() { return Instance().editKeys; }
    // Where the mouse (or touch 0) was last seen, pressed or not: the wheel scrolls what
    // lies there, and the UI's hover follows it.
    static Vec2 PointerPosition() { return Instance().pointerPosition; }

    // Queued by back ends, applied at the next frame's start.
    void QueueBackKey();
    void QueuePointerDown(int fingerId, Vec2 position);
    void QueuePointerMove(int fingerId, Vec2 position);
    void QueuePointerUp(int fingerId, Vec2 position);
    void QueuePointerCancel(int fingerId);
    // The mouse moved with no button down.
    void QueuePointerHover(Vec2 position);
    void QueueWheel(float delta);
    void QueueText(const std::string& utf8);
    void QueueEditKey(EditKey key);

    void BeginFrame();
    void Clear();
    bool HasQueuedInput() const { return !queue.empty(); }

private:
    enum class EventKind { Back, Down, Move, Up, Cancel, Wheel, Text, Key, Hover };
    struct QueuedEvent {
        EventKind kind;
        int fingerId = 0;
        Vec2 position;
        float wheel = 0;
        std::string text;
        EditKey key = EditKey::Backspace;
    };

    std::vector<QueuedEvent> queue;
    std::vector<Touch> touches;
    bool backDown = false;
    float wheel = 0;
    std::string text;
    std::vector<EditKey> editKeys;
    Vec2 pointerPosition;
};

}  // namespace platform
