/*
 * Checks how queued pointer, key and text events turn into the input state that a frame sees.
 * Tests queue events on the shared Input instance, step one frame to have them applied, and then
 * read the touches, typed text and key presses back. A touch shows one phase per frame, so a
 * pointer event that needs another phase waits for a later frame, while keyboard events all arrive
 * together in the order they were queued.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Input.h"
#include "support/engine/EngineFixture.h"

using platform::Input;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// The delta is measured from the position reported in the previous frame, not from the last queued
// event.
struct ExpectedTouch {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// A null queue means the frame gets no new events, which shows what carries over from earlier
// ones. The touches are the full list expected, in order.
struct Frame {
    std::function<void(Input&)> queue;  // events queued before the frame
    std::vector<ExpectedTouch> touches;
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

class InputTest : public EngineFixture {};

TEST_F(InputTest, QueuedEventsBecomeOnePhaseChangePerTouchPerFrame) {
    const Vec2 a{10, 20};
    const Vec2 b{30, 40};
    const Vec2 c{35, 60};
    const Case cases[] = {
        {"down and up in one frame give Began, then Ended",
         {{[&](Input& in) {
               // The up cannot share a frame with the down, so it is held back: frame one reports
               // Began at (10, 20), frame two Ended at (30, 40) with delta (20, 20), and frame
               // three has no touch.
               in.QueuePointerDown(0, a);
               in.QueuePointerUp(0, b);
           },
           {{0, TouchPhase::Began, a, {}}}},
          {nullptr, {{0, TouchPhase::Ended, b, b - a}}},
          {nullptr, {}}}},
        {"moves in one frame merge into one",
         {{[&](Input& in) { in.QueuePointerDown(0, a); }, {{0, TouchPhase::Began, a, {}}}},
          {[&](Input& in) {
               // Two moves need just one phase, so they merge: the touch ends up at c with delta c
               // - a = (25, 40), and b is not reported.
               in.QueuePointerMove(0, b);
               in.QueuePointerMove(0, c);
           },
           {{0, TouchPhase::Moved, c, c - a}}},
          {nullptr, {{0, TouchPhase::Stationary, c, {}}}},
          {[&](Input& in) { in.QueuePointerUp(0, c); }, {{0, TouchPhase::Ended, c, {}}}},
          {nullptr, {}}}},
        {"a move, then an up, in one frame",
         {{[&](Input& in) { in.QueuePointerDown(0, a); }, {{0, TouchPhase::Began, a, {}}}},
          {[&](Input& in) {
               // A move and an up need different phases and are not merged. Moved reports b, and
               // Ended follows a frame later with delta c - b = (5, 20).
               in.QueuePointerMove(0, b);
               in.QueuePointerUp(0, c);
           },
           {{0, TouchPhase::Moved, b, b - a}}},
          {nullptr, {{0, TouchPhase::Ended, c, c - b}}},
          {nullptr, {}}}},
        {"two fingers are independent",
         {{[&](Input& in) {
               in.QueuePointerDown(0, a);
               in.QueuePointerDown(1, b);
           },
           {{0, TouchPhase::Began, a, {}}, {1, TouchPhase::Began, b, {}}}},
          {[&](Input& in) { in.QueuePointerCancel(1); },
           {{0, TouchPhase::Stationary, a, {}}, {1, TouchPhase::Cancelled, b, {}}}},
          {nullptr, {{0, TouchPhase::Stationary, a, {}}}}}},
        {"events for an unknown finger are ignored",
         {{[&](Input& in) {
               in.QueuePointerMove(3, a);
               in.QueuePointerUp(3, b);
           },
           {}}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Removes touches left by the previous case; the two-finger case, for one, ends with
        // finger 0 still down.
        Input::Instance().Clear();
        int index = 0;
        for (const Frame& frame : testCase.frames) {
            SCOPED_TRACE(index++);
            // Calling an empty std::function would throw.
            if (frame.queue) {
                frame.queue(Input::Instance());
            }
            Step();
            // Fatal on a mismatch, so the loop below does not ask for touches that are not there.
            ASSERT_EQ(Input::TouchCount(), static_cast<int>(frame.touches.size()));
            for (std::size_t i = 0; i < frame.touches.size(); ++i) {
                const auto& want = frame.touches[i];
                const auto& got = Input::GetTouch(static_cast<int>(i));
                EXPECT_EQ(got.fingerId, want.fingerId);
                EXPECT_EQ(got.phase, want.phase);
                EXPECT_EQ(got.position.x, want.position.x);
                EXPECT_EQ(got.position.y, want.position.y);
                EXPECT_EQ(got.delta.x, want.delta.x);
                EXPECT_EQ(got.delta.y, want.delta.y);
            }
        }
    }
}

TEST_F(InputTest, BackKeyIsDownForExactlyTheFrameAfterItWasQueued) {
    Input::Instance().QueueBackKey();
    EXPECT_FALSE(Input::BackKeyDown()) << "applied at the next frame's start, not when queued";
    Step();
    EXPECT_TRUE(Input::BackKeyDown());
    Step();
    EXPECT_FALSE(Input::BackKeyDown());
}

TEST_F(InputTest, KeyboardEventsOfAFrameKeepTheirOrder) {
    // This pair takes two frames to play out, yet all the keyboard events queued after it must
    // arrive in the first.
    Input::Instance().QueuePointerDown(0, {1, 1});
    Input::Instance().QueuePointerUp(0, {1, 1});
    Input::Instance().QueueText("при");
    Input::Instance().QueueKey({.key = platform::Key::Backspace});
    Input::Instance().QueueText("вет");
    Input::Instance().QueueKey({.key = platform::Key::Character, .character = 'a', .ctrl = true});
    Step();
    // Just the text pieces are joined; the Backspace between them is not applied and is left to
    // the reader of the events.
    EXPECT_EQ(Input::TextTyped(), "привет");
    const auto& events = Input::KeyboardEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].text, "при");
    EXPECT_TRUE(events[1].press.Is(platform::Key::Backspace));
    EXPECT_EQ(events[2].text, "вет") << "a Backspace between two texts stays between them";
    EXPECT_TRUE(events[3].press.Is(platform::Key::Character, 'a') && events[3].press.ctrl);

    // The index refers to the list of keyboard events, where 1 is the Backspace. The text entries
    // are not key presses, so Ctrl+A is what remains unhandled.
    Input::Instance().MarkHandled(1);
    auto unhandled = Input::UnhandledKeyPresses();
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_TRUE(unhandled[0].Is(platform::Key::Character, 'a'));
    Step();
    EXPECT_EQ(Input::TextTyped(), "");
    EXPECT_TRUE(Input::KeyboardEvents().empty());
}

}  // namespace
