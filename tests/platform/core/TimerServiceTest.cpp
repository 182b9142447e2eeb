/*
 * Checks when timers fire as frames are stepped, for both game time and application time. The
 * tests register callbacks that count their calls, step a known number of 1/64 s frames and
 * compare the counts. The timer service, time scale and pause state are shared between tests, so
 * they have to be reset between cases and at teardown.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/TimerService.h"
#include "support/engine/EngineFixture.h"

using platform::TimerService;
using platform::TimerTime;

namespace {

class TimerServiceTest : public EngineFixture {
protected:
    // Restores the scale and pause state before the base teardown, so that a test ending with
    // stopped time does not affect the next one.
    void TearDown() override {
        platform::Time::SetTimeScale(1);
        platform::Application::SetPaused(false);
        EngineFixture::TearDown();
    }
    TimerService& timers = TimerService::Instance();
};

// 128 frames of 1/64 s make two seconds, or 2 / 0.25 = 8 fires. Half speed gives game timers one
// second and so 4 fires, while application timers ignore the scale. Pausing the application stops
// both kinds.
TEST_F(TimerServiceTest, LoopedTimersFollowTheirKindOfTime) {
    struct Case {
        const char* name;
        TimerTime kind;
        double timeScale;
        bool appPaused;
        int expectedFires;
    };
    // Two seconds of clock with a quarter-second interval.
    const Case cases[] = {
        {"game", TimerTime::Game, 1, false, 8},
        {"game at half speed", TimerTime::Game, 0.5, false, 4},
        {"game stopped", TimerTime::Game, 0, false, 0},
        {"application, game stopped", TimerTime::Application, 0, false, 8},
        {"application at half speed", TimerTime::Application, 0.5, false, 8},
        {"game, application paused", TimerTime::Game, 1, true, 0},
        {"application, application paused", TimerTime::Application, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's looped timer refers to a counter that has gone out of scope, so it
        // must be removed before the next step.
        timers.Clear();
        platform::Time::SetTimeScale(c.timeScale);
        platform::Application::SetPaused(c.appPaused);
        int fires = 0;
        timers.Register(
            0.25, [&] { ++fires; }, true, c.kind);
        Step(128);
        EXPECT_EQ(fires, c.expectedFires);
    }
}

// Eight frames run before the pause and seven after it, 15/64 s in all, so the next frame
// completes the 0.25 s. The 64 paused frames do not count.
TEST_F(TimerServiceTest, PauseKeepsTheElapsedTimeAndResumeContinuesFromIt) {
    int fires = 0;
    auto handle = timers.Register(
        0.25, [&] { ++fires; }, true, TimerTime::Game);
    Step(8);  // 0.125 s into the first interval
    timers.Pause(handle);
    EXPECT_TRUE(timers.IsPaused(handle));
    EXPECT_TRUE(timers.IsActive(handle));
    Step(64);
    EXPECT_EQ(fires, 0);
    timers.Resume(handle);
    Step(7);
    EXPECT_EQ(fires, 0);
    Step(1);
    EXPECT_EQ(fires, 1) << "the time before the pause counts towards the interval";
    Step(16);
    EXPECT_EQ(fires, 2);
}

TEST_F(TimerServiceTest, CancelledTimerNeverFiresAgain) {
    int fires = 0;
    auto handle = timers.Register(
        0.25, [&] { ++fires; }, true, TimerTime::Game);
    Step(16);
    EXPECT_EQ(fires, 1);
    timers.Cancel(handle);
    EXPECT_FALSE(timers.IsActive(handle));
    // Resuming a cancelled handle must have no effect and must not bring the timer back.
    timers.Resume(handle);
    Step(64);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(timers.Count(), 0u);
}

TEST_F(TimerServiceTest, OneShotFiresOnceAndLoopedTimerCanCancelItself) {
    int once = 0;
    auto oneShot = timers.Register(
        0.25, [&] { ++once; }, false, TimerTime::Game);
    int looped = 0;
    platform::TimerHandle self = 0;
    // The callback captures self by reference because the handle is not known until Register
    // returns. Without the cancel there would be 8 fires in the 128 frames.
    self = timers.Register(
        0.25,
        [&] {
            if (++looped == 3) {
                timers.Cancel(self);
            }
        },
        true, TimerTime::Game);
    Step(128);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(timers.IsActive(oneShot));
    EXPECT_EQ(looped, 3);
    EXPECT_EQ(timers.Count(), 0u);
}

// A single 0.25 s frame covers 0.25 / 0.0625 = 4 intervals, and none of them may be lost.
TEST_F(TimerServiceTest, LongFrameFiresALoopedTimerOncePerIntervalItCovers) {
    int fires = 0;
    timers.Register(
        0.0625, [&] { ++fires; }, true, TimerTime::Application);
    Step(1, 0.25);
    EXPECT_EQ(fires, 4);
}

// Counting the intervals covered has no answer for a length of zero, so this case is limited to
// one call per frame.
TEST_F(TimerServiceTest, ZeroIntervalLoopedTimerFiresOncePerFrame) {
    int fires = 0;
    timers.Register(
        0, [&] { ++fires; }, true, TimerTime::Game);
    Step(3);
    EXPECT_EQ(fires, 3);
}

// The inner timer is one frame long, so it would fire in the first step if that frame's time were
// credited to it.
TEST_F(TimerServiceTest, TimerRegisteredInACallbackStartsCountingNextFrame) {
    int inner = 0;
    timers.Register(
        kFrame,
        [&] {
            timers.Register(
                kFrame, [&] { ++inner; }, false, TimerTime::Game);
        },
        false, TimerTime::Game);
    Step();
    EXPECT_EQ(inner, 0);
    Step();
    EXPECT_EQ(inner, 1);
}

}  // namespace
