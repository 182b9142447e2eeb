#pragma once

#include <cstddef>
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

// The keys the UI acts on. Letters and digits are `Character` with the lower-case letter
// or the digit in KeyPress::character; the Escape key is not here: it is the Back key.
enum class Key {
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Enter,
    Tab,
    Space,
    Character,
};

struct KeyPress {
    Key key = Key::Character;
    char character = 0;  // 'a'–'z' or '0'–'9' for Key::Character
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    // Set by whoever acted on the press (a focused control, the focus order, a screen's
    // primary action), so that one press does one thing.
    bool handled = false;

    bool Is(Key k, char c = 0) const { return key == k && (k != Key::Character || character == c); }
};

// One keyboard happening of a frame, in the order the user made them: a key press, text
// committed by the keyboard or an input method, or an input method's composition in
// progress (empty when it ended without committing).
struct KeyboardEvent {
    enum class Kind { Press, Text, Composition };
    Kind kind = Kind::Press;
    KeyPress press;            // Press
    std::string text;          // Text, Composition (UTF-8)
    int compositionCaret = 0;  // Composition: caret inside the composed text, in code points
};

// What the user did this frame. Back ends (the SDL window, the automation driver)
// queue raw events; the frame loop applies them at the start of the next frame.
class Input {
public:
    static Input& Instance();

    // True during the frame in which the Back key (Escape on desktop) went down, unless
    // something that takes Escape first (an open dropdown list) consumed it.
    static bool BackKeyDown() { return Instance().backDown; }
    static int TouchCount() { return static_cast<int>(Instance().touches.size()); }
    static const Touch& GetTouch(int index) { return Instance().touches.at(index); }
    static const std::vector<Touch>& Touches() { return Instance().touches; }
    static float WheelDelta() { return Instance().wheel; }
    // Every piece of text committed this frame, joined.
    static const std::string& TextTyped() { return Instance().text; }
    static const std::vector<KeyboardEvent>& KeyboardEvents() { return Instance().keyboard; }
    // The key presses of this frame that nothing has acted on yet.
    static std::vector<KeyPress> UnhandledKeyPresses();
    // Where the mouse (or touch 0) was last seen, pressed or not: the wheel scrolls what
    // lies there, and the UI's hover follows it.
    static Vec2 PointerPosition() { return Instance().pointerPosition; }
    // Whether the mouse is over the window (seen there, and not gone since).
    static bool PointerKnown() { return Instance().pointerKnown; }

    // Queued by back ends, applied at the next frame's start.
    void QueueBackKey();
    void QueuePointerDown(int fingerId, Vec2 position);
    void QueuePointerMove(int fingerId, Vec2 position);
    void QueuePointerUp(int fingerId, Vec2 position);
    void QueuePointerCancel(int fingerId);
    // The mouse moved with no button down.
    void QueuePointerHover(Vec2 position);
    // The mouse left the window.
    void QueuePointerLeave();
    // Positive: away from the user (towards the top of a list).
    void QueueWheel(float notches);
    void QueueText(const std::string& utf8);
    void QueueComposition(const std::string& utf8, int caret);
    void QueueKey(const KeyPress& press);

    // The Back key of this frame has been acted on; BackKeyDown() answers false from now on.
    void ConsumeBackKey() { backDown = false; }
    // Marks the i-th keyboard event of this frame (a press) as acted on.
    void MarkHandled(std::size_t index);

    void BeginFrame();
    void Clear();
    bool HasQueuedInput() const { return !queue.empty(); }

private:
    enum class EventKind { Back, Down, Move, Up, Cancel, Wheel, Keyboard, Hover, Leave };
    struct QueuedEvent {
        EventKind kind;
        int fingerId = 0;
        Vec2 position;
        float wheel = 0;
        KeyboardEvent keyboard;
    };

    std::vector<QueuedEvent> queue;
    std::vector<Touch> touches;
    bool backDown = false;
    float wheel = 0;
    std::string text;
    std::vector<KeyboardEvent> keyboard;
    Vec2 pointerPosition;
    bool pointerKnown = false;
};

}  // namespace platform
