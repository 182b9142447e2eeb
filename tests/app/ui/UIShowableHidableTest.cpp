/*
 * Pins down the order in which views are shown or hidden and their states enter or exit, and
 * checks that hiding a view ends the tasks it hosts. Probes on the view objects and the states
 * themselves write into one trace, so a single comparison covers the order across both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameTask.h"
#include "platform/core/Object.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/HookProbe.h"
#include "ui/MenuManager.h"
#include "ui/UIShowableHidable.h"
#include "ui/UIState.h"

using platform::Object;
using Trace = std::vector<std::string>;

namespace {

class PlainView : public UIShowableHidable {};

// Records whether its view's object was already active when its own steps ran.
template <char Letter>
class ObservingState : public ViewState<PlainView> {
public:
    // Holds the trace by reference, so the trace has to outlive the state; the fixture owns it and
    // the menus are local to a test.
    ObservingState(PlainView* view, Trace& trace) : ViewState(view), trace(trace) {}

protected:
    void Enter(const StateParameters&) override {
        trace.push_back(std::string(1, Letter) +
                        ".Enter active=" + (view->GetObject().ActiveInHierarchy() ? "yes" : "no"));
    }
    void Exit() override {
        trace.push_back(std::string(1, Letter) +
                        ".Exit active=" + (view->GetObject().ActiveInHierarchy() ? "yes" : "no"));
    }

private:
    Trace& trace;
};

// The loop never finishes, so the flag's destructor runs only when the coroutine itself is
// destroyed. That lets `alive` tell a destroyed task from one merely not resumed. Both pointers
// must outlive the task.
platform::FrameTask CountFrames(int* frames, bool* alive) {
    struct Flag {
        bool* alive;
        ~Flag() { *alive = false; }
    } flag{alive};
    *alive = true;
    while (true) {
        // Waiting comes before counting, so starting the task adds nothing and two steps give
        // exactly 2.
        co_await platform::NextFrame();
        ++*frames;
    }
}

class UIShowableHidableTest : public EngineFixture {
protected:
    PlainView& MakeView(const std::string& name) {
        Object& o = Object::Create(name);
        o.AddComponent<HookProbe>(name, trace);
        return o.AddComponent<PlainView>();
    }
    Trace trace;
};

TEST_F(UIShowableHidableTest, StateStepsRunWithTheirViewAlreadyShownOrHidden) {
    PlainView* viewA = nullptr;
    PlainView* viewB = nullptr;
    LoadScene(0, [&] {
        viewA = &MakeView("viewA");
        viewB = &MakeView("viewB");
    });
    viewA->Instantiate();
    viewB->Instantiate();
    EXPECT_FALSE(viewA->GetObject().ActiveSelf()) << "prepared views start hidden";

    MenuManager menu({std::make_shared<ObservingState<'A'>>(viewA, trace),
                      std::make_shared<ObservingState<'B'>>(viewB, trace)});
    // Drops whatever loading and preparing the views recorded, so the trace begins with the first
    // switch.
    trace.clear();
    menu.GoToScreenOfType<ObservingState<'A'>>();
    menu.GoToScreenOfType<ObservingState<'B'>>();
    // On a switch the old view is hidden and its state exits before the new view is shown, so the
    // two screens never overlap.
    EXPECT_EQ(trace, (Trace{"viewA.Shown", "A.Enter active=yes", "viewA.Hidden", "A.Exit active=no",
                            "viewB.Shown", "B.Enter active=yes"}));
}

TEST_F(UIShowableHidableTest, HidingAViewStopsTheTasksItHosts) {
    PlainView* view = nullptr;
    LoadScene(0, [&] { view = &MakeView("view"); });
    int frames = 0;
    bool alive = false;
    view->StartTask(CountFrames(&frames, &alive));
    Step(2);
    EXPECT_EQ(frames, 2);
    view->HideUI();
    // No step lies between hiding and this check: the task is destroyed during HideUI, not on the
    // next frame.
    EXPECT_FALSE(alive);
    view->ShowUI();
    Step(2);
    EXPECT_EQ(frames, 2) << "a task does not come back with its view";
}

}  // namespace
