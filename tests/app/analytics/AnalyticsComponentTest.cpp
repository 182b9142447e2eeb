/*
 * Drives the analytics component through simulated frames and checks the events it hands to the
 * process-wide analytics service. The fixture turns the development switch off, gives the service
 * an empty queue file and only then adds the component. Tests call a component method, let time
 * pass with Advance where it matters, and compare the recorded events by name, keys and value
 * types. Configuration, application state and the service are shared by the whole process, so
 * TearDown has to put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsComponent.h"
#include "backend/Config.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace {

using platform::AnalyticsEvent;
using platform::AnalyticsParams;

class AnalyticsComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDevBuild(false);
        queueFile = std::filesystem::temp_directory_path() /
                    ("analytics-component-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(queueFile);
        service().Reset();
        // No endpoint: events are queued and recorded, never sent.
        ASSERT_TRUE(service().Configure("", queueFile, true));
        analytics = &platform::Object::Create("Analytics").AddComponent<AnalyticsComponent>();
    }
    void TearDown() override {
        // savedConfig was copied while the fixture was being built, before SetUp changed the
        // development switch, so this brings back the configuration found at the start.
        Config::SetInstance(savedConfig);
        platform::Application::SetPlatform(platform::DevicePlatform::Other);
        platform::Application::SetInstallMode(platform::InstallMode::DeveloperBuild);
        platform::Application::SetReachability(platform::NetworkReachability::LocalNetwork);
        service().Reset();
        std::filesystem::remove(queueFile);
    }

    void SetDevBuild(bool value) {
        Config config = Config::Instance();
        config.devBuild = value;
        Config::SetInstance(config);
    }

    static platform::AnalyticsService& service() { return platform::AnalyticsService::Instance(); }
    static const std::vector<AnalyticsEvent>& sent() { return service().SentEvents(); }

    // Runs frames of a quarter second (below the engine's longest frame step).
    void Advance(double seconds) {
        // A quarter is exact in binary, so t gathers no rounding error: 3 seconds take 12 steps.
        // The small margin keeps a value that lands a hair above a multiple of 0.25 from adding a
        // step.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) {
            engine.StepSimulated(0.25);
        }
    }

    Config savedConfig = Config::Instance();
    platform::Engine engine{std::make_unique<platform::SimulatedClock>()};
    std::filesystem::path queueFile;
    AnalyticsComponent* analytics = nullptr;
};

TEST_F(AnalyticsComponentTest, CounterTextIsHoursMinutesSeconds) {
    EXPECT_FALSE(analytics->timeText.has_value()) << "no text before the counter is set";
    struct Case {
        std::int32_t seconds;
        const char* text;
    };
    // Hours do not wrap at a day: 100 * 3600 + 3599 = 363599 seconds is 100 hours, 59 minutes and
    // 59 seconds. 59 and 60 sit on either side of the carry into minutes.
    for (const Case& c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{60, "00:01:00"},
                          Case{3661, "01:01:01"}, Case{86399, "23:59:59"},
                          Case{100 * 3600, "100:00:00"}, Case{100 * 3600 + 3599, "100:59:59"}}) {
        analytics->SetTime(c.seconds);
        EXPECT_EQ(analytics->Time(), c.seconds);
        EXPECT_EQ(analytics->timeText, c.text) << c.seconds << " s";
    }
}

TEST_F(AnalyticsComponentTest, CounterCountsApplicationSecondsAndRestartsFromZero) {
    analytics->GameStart();
    EXPECT_EQ(analytics->timeText, "00:00:00");
    Advance(3);
    EXPECT_EQ(analytics->Time(), 3);

    engine.timeScale = 0;  // game time stopped; application time goes on
    Advance(2);
    engine.timeScale = 1;
    EXPECT_EQ(analytics->Time(), 5);

    platform::Application::SetPaused(true);
    Advance(2);
    platform::Application::SetPaused(false);
    EXPECT_EQ(analytics->Time(), 5) << "a paused application counts nothing";

    // A second GameStart must replace the running timer: two timers would give 4 after the next 2
    // seconds instead of 2. Then 2 + 59 = 61 seconds reads as 00:01:01.
    analytics->GameStart();
    EXPECT_EQ(analytics->Time(), 0);
    Advance(2);
    EXPECT_EQ(analytics->Time(), 2) << "one timer only: the earlier one was cancelled";
    Advance(59);
    EXPECT_EQ(analytics->timeText, "00:01:01");
}

TEST_F(AnalyticsComponentTest, LessonDurationBelowThreeSecondsSendsNothing) {
    struct Case {
        double seconds;
        bool sends;
    };
    analytics->GameStart();
    // GameStart ran once, so the counter reaches 2, 5 and 15 by the ends of the three cases. The
    // expected durations are 3 and 10, so each is measured from its own OnViewLesson and not from
    // the start.
    for (Case c : {Case{2, false}, Case{3, true}, Case{10, true}}) {
        std::size_t before = sent().size();
        analytics->OnViewLesson();
        Advance(c.seconds);
        analytics->OnLeaveLesson("Урок", 4000000000u);
        if (!c.sends) {
            EXPECT_EQ(sent().size(), before) << c.seconds << " s";
            continue;
        }
        ASSERT_EQ(sent().size(), before + 1) << c.seconds << " s";
        // The id 4000000000 does not fit a signed 32-bit integer, so it must arrive as a 64-bit
        // value without turning negative.
        AnalyticsEvent expected{"Duration of the lesson",
                                {{"Lesson title", std::string("Urok")},
                                 {"Lesson Id", std::int64_t{4000000000}},
                                 {"Duration", static_cast<std::int64_t>(c.seconds)}}};
        EXPECT_EQ(sent().back(), expected);
    }
}

TEST_F(AnalyticsComponentTest, EveryOperationSendsItsEventWithExactKeys) {
    platform::Application::SetPlatform(platform::DevicePlatform::Android);
    platform::Application::SetInstallMode(platform::InstallMode::Editor);
    platform::Application::SetReachability(platform::NetworkReachability::NotReachable);
    struct Case {
        std::function<void(AnalyticsComponent&)> call;
        AnalyticsEvent expected;
    };
    // Titles are expected in Latin letters with single hyphens for spaces and punctuation between
    // the words. The closing percent sign of "Хлорид натрия, 0.9%" leaves no hyphen, which gives
    // Xlorid-natriya-0-9. Keys are compared exactly, down to the trailing space in "Game Id " and
    // the capital in "Lesson Title".
    const std::vector<Case> cases{
        {[](AnalyticsComponent& a) { a.OnStartGame("Старт игры"); },
         {"Game Start",
          {{"Version", platform::Application::Version()},
           {"Name", std::string("Start-igry")},
           {"Platform", std::string("Android")},
           {"Install Mode", std::string("Editor")},
           {"Internet Reachability", std::string("Not reachable")}}}},
        {[](AnalyticsComponent& a) { a.OnClickBalance(); }, {"Clicking on the balance button", {}}},
        {[](AnalyticsComponent& a) { a.OnClickSection("Основы фармакологии (часть 1)", 42); },
         {"Clicking on a section",
          {{"Section title", std::string("Osnovy-farmakologii-chast-1")},
           {"Section Id", std::int64_t{42}}}}},
        {[](AnalyticsComponent& a) { a.OnClickLesson("Хлорид натрия, 0.9%", 9000000000); },
         {"Clicking on a lesson",
          {{"Lesson title", std::string("Xlorid-natriya-0-9")},
           {"Lesson Id", std::int64_t{9000000000}}}}},
        {[](AnalyticsComponent& a) {
             a.OnClickLessonGame("Первая помощь", 17, "5f0c-uuid", 3, "BALDA");
         },
         {"Clicking on game #3",
          {{"Lesson Title", std::string("Pervaya-pomoshh")},
           {"Lesson Id", std::int64_t{17}},
           {"Game Id ", std::string("5f0c-uuid")},
           {"Game Type", std::string("BALDA")}}}},
    };
    for (const Case& c : cases) {
        std::size_t before = sent().size();
        c.call(*analytics);
        ASSERT_EQ(sent().size(), before + 1) << c.expected.name;
        EXPECT_EQ(sent().back(), c.expected);
    }
}

TEST_F(AnalyticsComponentTest, QuitWithoutACounterReportsNothing) {
    engine.Quit();
    EXPECT_TRUE(sent().empty()) << "no counter, nothing to report";
}

TEST_F(AnalyticsComponentTest, QuitReportsTheCounterText) {
    analytics->GameStart();
    // Setting the counter does not stop its timer: 3660 plus one more second is 3661, reported as
    // 01:01:01.
    analytics->SetTime(3660);
    Advance(1);
    engine.Quit();
    ASSERT_EQ(sent().size(), 1u);
    AnalyticsEvent expected{"Time spent in the app",
                            {{"Time spent in the app", std::string("01:01:01")}}};
    EXPECT_EQ(sent().back(), expected);
}

TEST_F(AnalyticsComponentTest, DevelopmentBuildSendsNothingButStillCounts) {
    // The component already exists here, so the switch must also take effect on a component
    // created while it was off.
    SetDevBuild(true);
    EXPECT_FALSE(analytics->IsOnAnalytics());
    analytics->GameStart();
    analytics->OnStartGame("Игра");
    analytics->OnClickBalance();
    analytics->OnClickSection("Раздел", 1);
    analytics->OnClickLesson("Урок", 2);
    analytics->OnClickLessonGame("Урок", 2, "uuid", 1, "QUIZ");
    analytics->OnViewLesson();
    // Five seconds is past the three-second limit for lessons, so that limit cannot be why no
    // duration event appears.
    Advance(5);
    analytics->OnLeaveLesson("Урок", 2);
    engine.Quit();
    EXPECT_EQ(analytics->Time(), 5);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(service().QueuedCount(), 0u);
}

TEST_F(AnalyticsComponentTest, ASecondComponentRemovesItsOwnObject) {
    // The first component keeps the Instance slot; the newcomer's object counts as destroyed as
    // soon as AddComponent returns, with no frame in between.
    EXPECT_TRUE(AnalyticsComponent::Instance.Is(analytics));
    platform::Object& second = platform::Object::Create("Analytics2");
    second.AddComponent<AnalyticsComponent>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_TRUE(AnalyticsComponent::Instance.Is(analytics));
    EXPECT_FALSE(analytics->GetObject().IsDestroyed());
}

}  // namespace
