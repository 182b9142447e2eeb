#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace platform::testing {

// An engine on a simulated clock with the UI installed and one canvas of the reference
// size; input goes in through Input's queue, as the window back end sends it.
class UiHarness : public ::testing::Test {
public:
    UiHarness() : engine(std::make_unique<SimulatedClock>()) {
        Screen::SetSize(390, 844);
        UiSystem::Install(engine);
        canvas = &UiFactory::Canvas("Root", 0);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.StepSimulated(1.0 / 60);
        }
    }

    // A press and a release at one point (two frames: a touch changes phase once a frame).
    void Tap(Vec2 at) {
        Input::Instance().QueuePointerDown(0, at);
        Input::Instance().QueuePointerUp(0, at);
        Step(2);
    }

    // Press at the first point, one frame per further point, release at the last.
    void Drag(std::initializer_list<Vec2> path) {
        auto it = path.begin();
        Input::Instance().QueuePointerDown(0, *it);
        Step();
        for (++it; it != path.end(); ++it) {
            Input::Instance().QueuePointerMove(0, *it);
            Step();
        }
        Input::Instance().QueuePointerUp(0, *(path.end() - 1));
        Step();
    }

    // One key press through the keyboard's queue, then its frame.
    void Press(Key key, bool shift = false, bool ctrl = false) {
        Input::Instance().QueueKey({.key = key, .ctrl = ctrl, .shift = shift});
        Step();
    }
    void PressCtrl(char letter) {
        Input::Instance().QueueKey({.key = Key::Character, .character = letter, .ctrl = true});
        Step();
    }

    static RectTransform& RectOf(Object& o) { return *o.GetComponent<RectTransform>(); }

    // A fixed box at the parent's top left.
    static Object& Box(Object& parent, const std::string& name, Rect r) {
        Object& o = UiFactory::Node(parent, name);
        RectOf(o).SetFixed({0, 0}, {r.x, r.y}, {r.width, r.height});
        return o;
    }

    Engine engine;
    Object* canvas = nullptr;
};

}  // namespace platform::testing
