/*
 * Drives coroutine tasks through an engine stepped by hand, and checks when each kind of wait
 * resumes and what stops a task for good. A test starts a task on the host probe, which runs it at
 * once up to its first await, and then steps frames so the engine can resume it. The task writes
 * into a TaskProgress owned by the test, and the test compares this with frame numbers, clock
 * readings and the scheduler's task count. Host and task share a lifetime: hiding or destroying
 * the host, or its parent, must end the task and destroy its locals. The last test fixes where
 * task resumption falls among the other steps of a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FrameTask.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TimerService.h"
#include "platform/core/World.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/HookProbe.h"

using platform::Component;
using platform::FrameTask;
using platform::Object;
using platform::WaitAwaiter;
using Trace = std::vector<std::string>;

namespace {

// Counts live instances, so a test sees whether a task's locals were destroyed.
class AliveProbe {
public:
    // Holds a reference, so the counter must outlive the coroutine frame that the probe lives in.
    explicit AliveProbe(int& count) : count(count) { ++count; }
    ~AliveProbe() { --count; }
    // A copy would not add to the count but would still subtract from it when destroyed, so
    // copying is ruled out.
    AliveProbe(const AliveProbe&) = delete;
    AliveProbe& operator=(const AliveProbe&) = delete;

private:
    int& count;
};

// Written by the task and read by the test. In WaitOnce and AwaitSubTask, reached is 0 before the
// body runs, 1 before the await and 2 after it; SubTask sets 3 when it finishes. A resumedFrame of
// -1 means the task has not got past its await.
struct TaskProgress {
    int alive = 0;
    int reached = 0;
    long long resumedFrame = -1;
};

// Takes a function that makes the awaiter, so the wait is created when the body reaches its await
// and not when the task object is built. The function is a by-value parameter, which the coroutine
// frame keeps for as long as the task exists.
FrameTask WaitOnce(std::function<WaitAwaiter()> wait, TaskProgress* progress) {
    AliveProbe probe(progress->alive);
    progress->reached = 1;
    co_await wait();
    progress->reached = 2;
    progress->resumedFrame = platform::Time::FrameCount();
}

// With frames at 0 the loop is skipped and the body ends without suspending, which tests use to
// check a sub-task that finishes at once.
FrameTask SubTask(TaskProgress* progress, int frames) {
    AliveProbe probe(progress->alive);
    for (int i = 0; i < frames; ++i) {
        co_await platform::NextFrame();
    }
    progress->reached = 3;
}

// Shares one TaskProgress with its sub-task, so alive is 2 while both are suspended. The 3 left by
// the sub-task is overwritten with 2 as soon as the parent continues.
FrameTask AwaitSubTask(TaskProgress* progress, int frames) {
    AliveProbe probe(progress->alive);
    progress->reached = 1;
    co_await SubTask(progress, frames);
    progress->reached = 2;
    progress->resumedFrame = platform::Time::FrameCount();
}

class FrameTaskTest : public EngineFixture {
protected:
    // Puts the host under a parent so that tests can take it away indirectly. Tests that loop over
    // cases call this again to get a new pair of objects, because the previous case may have
    // destroyed or hidden the old ones.
    void SetUp() override {
        LoadScene(0, [&] {
            Object& parentObject = Object::Create("parent");
            parent = &parentObject.AddComponent<HookProbe>("parent", trace);
            host = &Object::Create("host", &parentObject).AddComponent<HookProbe>("host", trace);
        });
        // Gets the creation and first-frame hooks over with, so that the frames a test steps
        // afterwards are ordinary ones.
        Step();
        trace.clear();
    }

public:
    // Public because the stop callbacks below reach the probes through a FrameTaskTest reference,
    // and C++ gives a derived test class no access to protected members through a reference to its
    // base.
    Trace trace;
    HookProbe* parent = nullptr;
    HookProbe* host = nullptr;
};

TEST_F(FrameTaskTest, StartRunsUpToTheFirstAwaitAndResumesOnTheNextFrame) {
    TaskProgress progress;
    long long startFrame = platform::Time::FrameCount();
    host->StartTask(WaitOnce(platform::NextFrame, &progress));
    EXPECT_EQ(progress.reached, 1);
    EXPECT_EQ(progress.alive, 1);
    Step();
    EXPECT_EQ(progress.reached, 2);
    EXPECT_EQ(progress.resumedFrame, startFrame + 1);
    EXPECT_EQ(progress.alive, 0) << "a finished task's locals are destroyed";
    EXPECT_EQ(engine.Tasks().TaskCount(), 0u);
}

// Tasks waiting for the next frame are resumed after the frame hooks, so a task started in such a
// hook meets that pass in the same frame. It has to be left alone there and resumed one frame
// later.
TEST_F(FrameTaskTest, NextFrameFromInsideAFrameResumesOnTheFollowingFrame) {
    TaskProgress progress;
    long long startedIn = -1;
    host->onFrame = [&](HookProbe& self) {
        // The hook runs again on the second step, and this guard keeps it from starting a second
        // task and overwriting startedIn.
        if (startedIn < 0) {
            startedIn = platform::Time::FrameCount();
            self.StartTask(WaitOnce(platform::NextFrame, &progress));
        }
    };
    Step();
    EXPECT_EQ(progress.reached, 1) << "resumed in the frame that started it";
    Step();
    EXPECT_EQ(progress.resumedFrame, startedIn + 1);
}

TEST_F(FrameTaskTest, EndOfFrameResumesInTheSameFrameAfterTheFramePass) {
    TaskProgress progress;
    long long startedIn = -1;
    host->onFrame = [&](HookProbe& self) {
        if (startedIn < 0) {
            startedIn = platform::Time::FrameCount();
            self.StartTask(WaitOnce(platform::EndOfFrame, &progress));
        }
    };
    Step();
    EXPECT_EQ(progress.reached, 2);
    EXPECT_EQ(progress.resumedFrame, startedIn);
}

// One scaled second takes 1 / timeScale unscaled seconds: at 0.5 the clock must advance 2.0, at
// 2.0 just 0.5.
TEST_F(FrameTaskTest, WaitSecondsFollowsScaledTime) {
    struct Case {
        double timeScale;
        double expectedUnscaled;
    };
    const Case cases[] = {{1.0, 1.0}, {0.5, 2.0}, {2.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        platform::Time::SetTimeScale(c.timeScale);
        TaskProgress progress;
        double startUnscaled = platform::Time::UnscaledNow();
        double resumedUnscaled = -1;
        host->StartTask(WaitOnce([] { return platform::WaitSeconds(1.0); }, &progress));
        // The bound ends the loop if the task is not resumed. A frame is 1/64 s, so the slowest
        // case, 2.0 unscaled seconds, needs 128 frames and fits within 200.
        for (int frame = 0; frame < 200 && progress.reached != 2; ++frame) {
            Step();
            resumedUnscaled = platform::Time::UnscaledNow() - startUnscaled;
        }
        EXPECT_EQ(progress.reached, 2);
        EXPECT_DOUBLE_EQ(resumedUnscaled, c.expectedUnscaled);
    }
    platform::Time::SetTimeScale(1);
}

TEST_F(FrameTaskTest, WaitSecondsNeverEndsWhileTimeIsStopped) {
    platform::Time::SetTimeScale(0);
    TaskProgress progress;
    host->StartTask(WaitOnce([] { return platform::WaitSeconds(0.1); }, &progress));
    Step(60);
    EXPECT_EQ(progress.reached, 1);
    platform::Time::SetTimeScale(1);
    // Ten frames of 1/64 s give about 0.156 s, enough for the 0.1 s wait. The 60 frames at scale 0
    // have added nothing towards it.
    Step(10);
    EXPECT_EQ(progress.reached, 2);
}

TEST_F(FrameTaskTest, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
    TaskProgress progress;
    bool ready = false;
    int asked = 0;
    host->StartTask(WaitOnce(
        [&] {
            return platform::WaitUntil([&] {
                ++asked;
                return ready;
            });
        },
        &progress));
    Step(5);
    EXPECT_EQ(progress.reached, 1);
    EXPECT_GE(asked, 5) << "the predicate is asked once per frame";
    // Set between frames, so the next step is the first one in which the predicate can return
    // true.
    ready = true;
    long long frame = platform::Time::FrameCount();
    Step();
    EXPECT_EQ(progress.reached, 2);
    EXPECT_EQ(progress.resumedFrame, frame + 1);
}

// With two frames to wait, the first step takes the sub-task to its second await and the second
// step ends it. The parent goes on in that same step, so it resumes at start + 2 and not a frame
// later.
TEST_F(FrameTaskTest, AwaitedSubTaskRunsAsOneStepOfItsParent) {
    TaskProgress progress;
    long long start = platform::Time::FrameCount();
    host->StartTask(AwaitSubTask(&progress, 2));
    EXPECT_EQ(progress.alive, 2) << "the sub-task runs at once up to its own first await";
    Step();
    EXPECT_EQ(progress.reached, 1);
    Step();
    EXPECT_EQ(progress.reached, 2) << "the parent continues in the frame the sub-task ends";
    EXPECT_EQ(progress.resumedFrame, start + 2);
    EXPECT_EQ(progress.alive, 0);

    // A sub-task that never awaits completes inside the parent's first step.
    TaskProgress immediate;
    host->StartTask(AwaitSubTask(&immediate, 0));
    EXPECT_EQ(immediate.reached, 2);
    EXPECT_EQ(immediate.alive, 0);
}

// Every way of taking the host away stops its task at its await: nothing after it runs
// and every local (of the sub-task too) is destroyed.
TEST_F(FrameTaskTest, HostGoingAwayStopsTheTaskAtItsAwait) {
    struct Case {
        const char* name;
        std::function<void(FrameTaskTest&, platform::TaskId)> stop;
    };
    const Case cases[] = {
        {"host deactivated",
         [](FrameTaskTest& t, platform::TaskId) { t.host->GetObject().SetActive(false); }},
        {"parent deactivated",
         [](FrameTaskTest& t, platform::TaskId) { t.parent->GetObject().SetActive(false); }},
        {"host object destroyed",
         [](FrameTaskTest& t, platform::TaskId) { platform::Destroy(t.host->GetObject()); }},
        {"parent destroyed",
         [](FrameTaskTest& t, platform::TaskId) { platform::Destroy(t.parent->GetObject()); }},
        {"host component destroyed",
         [](FrameTaskTest& t, platform::TaskId) { platform::Destroy(*t.host); }},
        {"stopped by id", [](FrameTaskTest& t, platform::TaskId id) { t.host->StopTask(id); }},
        {"all stopped", [](FrameTaskTest& t, platform::TaskId) { t.host->StopAllTasks(); }},
    };
    // Factories, because each combination needs a task of its own. All four waits would end within
    // the three frames stepped below, so a task that was wrongly left running would show up as
    // reached being other than 1.
    const std::pair<const char*, std::function<FrameTask(TaskProgress*)>> tasks[] = {
        {"next frame", [](TaskProgress* p) { return WaitOnce(platform::NextFrame, p); }},
        {"seconds",
         [](TaskProgress* p) { return WaitOnce([] { return platform::WaitSeconds(0); }, p); }},
        {"end of frame", [](TaskProgress* p) { return WaitOnce(platform::EndOfFrame, p); }},
        {"sub-task", [](TaskProgress* p) { return AwaitSubTask(p, 1); }},
    };
    for (const Case& c : cases) {
        for (const auto& [taskName, makeTask] : tasks) {
            SCOPED_TRACE(std::string(c.name) + " / " + taskName);
            SetUp();
            TaskProgress progress;
            platform::TaskId id = host->StartTask(makeTask(&progress));
            // An id of 0 means the task was refused, and the checks below would then say nothing
            // about stopping.
            ASSERT_NE(id, 0u);
            c.stop(*this, id);
            Step(3);
            EXPECT_EQ(progress.reached, 1);
            EXPECT_EQ(progress.alive, 0);
            EXPECT_FALSE(engine.Tasks().IsRunning(id));
        }
    }
}

// Here reached becomes 1 after the first await, once the host is already inactive. Hiding the host
// does not cut off the step that is running: the body carries on to its next await and is stopped
// there.
FrameTask DeactivateOwnHost(Component* host, TaskProgress* progress, bool thenSubTask) {
    AliveProbe probe(progress->alive);
    co_await platform::NextFrame();
    host->GetObject().SetActive(false);
    progress->reached = 1;
    if (thenSubTask) {
        // This sub-task has no await of its own, so if it were allowed to start it would finish at
        // once and leave 3 in reached.
        co_await SubTask(progress, 0);
    } else {
        co_await platform::NextFrame();
    }
    progress->reached = 2;
}

TEST_F(FrameTaskTest, TaskThatDeactivatesItsOwnHostRunsNothingAfterItsNextAwait) {
    for (bool thenSubTask : {false, true}) {
        SCOPED_TRACE(thenSubTask ? "sub-task" : "next frame");
        SetUp();
        TaskProgress progress;
        host->StartTask(DeactivateOwnHost(host, &progress, thenSubTask));
        Step(3);
        EXPECT_EQ(progress.reached, 1);
        EXPECT_EQ(progress.alive, 0);
        EXPECT_EQ(engine.Tasks().TaskCount(), 0u);
    }
}

// The id is 0 and alive stays 0, so the coroutine body is not even entered: building the task
// object runs none of it, and StartTask refuses it before its first step.
TEST_F(FrameTaskTest, TaskOnAnInactiveHostDoesNothingButWarn) {
    host->GetObject().SetActive(false);
    // Taken before the start so that the log lines read later are just those this task caused.
    std::size_t from = platform::Log::LineCount();
    TaskProgress progress;
    EXPECT_EQ(host->StartTask(WaitOnce(platform::NextFrame, &progress)), 0u);
    Step(2);
    EXPECT_EQ(progress.reached, 0);
    EXPECT_EQ(progress.alive, 0);
    EXPECT_EQ(engine.Tasks().TaskCount(), 0u);
    std::size_t next = 0;
    auto lines = platform::Log::Since(from, next);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, platform::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("host"), std::string::npos);
}

// The hook is assigned after AddComponent has returned and still fires, since creation hooks run
// once the scene builder is done. The task's first step runs inside StartTask, so reached is 1
// before the host hides itself.
TEST_F(FrameTaskTest, TaskStartedWhileTheHostIsBeingCreatedStopsWithIt) {
    TaskProgress progress;
    LoadScene(1, [&] {
        auto& probe = Object::Create("early").AddComponent<HookProbe>("early", trace);
        probe.onCreated = [&](HookProbe& self) {
            self.StartTask(WaitOnce(platform::NextFrame, &progress));
            self.GetObject().SetActive(false);
        };
    });
    EXPECT_EQ(progress.reached, 1);
    Step(2);
    EXPECT_EQ(progress.reached, 1);
    EXPECT_EQ(progress.alive, 0);
}

// Both tasks are due in the same frame. The predicate removes the victim while the scheduler is
// working through its waiting tasks, so the scheduler must cope with its set shrinking and must
// not resume the victim afterwards.
TEST_F(FrameTaskTest, PredicateThatStopsAnotherTaskLeavesTheSchedulerConsistent) {
    TaskProgress watcher;
    TaskProgress victim;
    Object& other = Object::Create("other");
    auto& otherHost = other.AddComponent<HookProbe>("other", trace);
    otherHost.StartTask(WaitOnce(platform::NextFrame, &victim));
    host->StartTask(WaitOnce(
        [&] {
            return platform::WaitUntil([&] {
                other.SetActive(false);
                return true;
            });
        },
        &watcher));
    Step();
    EXPECT_EQ(watcher.reached, 2);
    EXPECT_EQ(victim.reached, 1);
    EXPECT_EQ(victim.alive, 0);
    EXPECT_EQ(engine.Tasks().TaskCount(), 0u);
}

// The entry is taken by value because the coroutine outlives the call: a reference would point at
// a temporary string that is gone by the time the task resumes.
FrameTask TraceAfter(WaitAwaiter wait, Trace* trace, std::string entry) {
    co_await wait;
    trace->push_back(entry);
}

// The documented order of one frame, every step of it observed in the same frame.
TEST_F(FrameTaskTest, OneFrameRunsItsStepsInOrder) {
    HookProbe* probe = nullptr;
    HookProbe* victim = nullptr;
    LoadScene(0, [&] {
        probe = &Object::Create("P").AddComponent<HookProbe>("P", trace);
        victim = &Object::Create("victim").AddComponent<HookProbe>("victim", trace);
    });
    platform::World::Instance().RegisterScene(
        1, [&] { Object::Create("next").AddComponent<HookProbe>("next", trace); });
    engine.AddStage(platform::FrameStage::Poll, [&] { trace.push_back("Poll"); });
    engine.AddStage(platform::FrameStage::Input, [&] { trace.push_back("Input"); });
    engine.AddStage(platform::FrameStage::Layout, [&] { trace.push_back("Layout"); });
    engine.AddStage(platform::FrameStage::Render, [&] { trace.push_back("Render"); });
    // P and victim spend their first frame here, which leaves fresh as the one object with a
    // FirstFrame entry in the observed frame.
    Step();
    // The fixed steps left over and this frame's time add up to exactly one fixed step.
    probe->recordFixedTick = true;
    // Made between frames: its first frame falls in the observed one.
    Object::Create("fresh").AddComponent<HookProbe>("fresh", trace);
    probe->StartTask(TraceAfter(platform::NextFrame(), &trace, "task.NextFrame"));
    probe->StartTask(TraceAfter(platform::EndOfFrame(), &trace, "task.EndOfFrame"));
    platform::TimerService::Instance().Register(
        kFrame, [&] { trace.push_back("timer"); }, false, platform::TimerTime::Game);
    // Both requests are made in the middle of the frame but carried out after the end-of-frame
    // tasks. The victim still loses its own Frame call, as P's hook comes before its turn.
    probe->onFrame = [&](HookProbe&) {
        platform::Destroy(victim->GetObject());
        platform::World::Instance().LoadScene(1);
    };
    trace.clear();
    Step();
    // Only P records fixed ticks, so fresh has no such entry. The old scene is hidden and
    // destroyed object by object before anything in the next one is created.
    EXPECT_EQ(trace,
              (Trace{"Poll", "Input", "P.FixedTick", "fresh.FirstFrame", "P.Frame", "fresh.Frame",
                     "task.NextFrame", "timer", "Layout", "Render", "task.EndOfFrame",
                     "victim.Hidden", "victim.Destroyed", "P.Hidden", "P.Destroyed", "fresh.Hidden",
                     "fresh.Destroyed", "next.Created", "next.Shown"}));
}

}  // namespace
