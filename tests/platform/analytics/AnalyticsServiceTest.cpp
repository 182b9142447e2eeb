/*
 * Tests the batching, retry and flush rules of the analytics service without a network. The
 * service sends through a ScriptedTransport, which records each request in a Collector that the
 * fixture also holds; a test sets the next answer there and calls Update with the time it wants.
 * An answer takes effect at the next Update, or inside Flush, which waits for it. Time is
 * therefore just a number passed in, except in the flush timeout test, which really waits. The
 * service is a singleton, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// What the scripted collector saw and what it answers next.
struct Collector {
    // Gains one entry per started request, in step with urls, so its size is the number of
    // attempts, retries included.
    std::vector<std::string> bodies;
    std::vector<std::string> urls;
    // Set when a request starts and cleared when its answer is polled or the request is cancelled.
    bool inFlight = false;
    // The answer to the exchange in flight; nullopt keeps it in flight.
    std::optional<long> answer;
    // What a blocking wait gets when no answer is scripted yet; nullopt: it times out.
    std::optional<long> waitAnswer;
    int cancels = 0;

    // The index counts requests from 0; at() throws when that request was never made.
    std::size_t EventsIn(std::size_t request) const {
        return nlohmann::json::parse(bodies.at(request))["events"].size();
    }
};

class ScriptedTransport : public AnalyticsTransport {
public:
    explicit ScriptedTransport(std::shared_ptr<Collector> c) : collector(std::move(c)) {}

    void Start(const std::string& url, const std::string& body) override {
        EXPECT_FALSE(collector->inFlight) << "a second request while one is in flight";
        collector->urls.push_back(url);
        collector->bodies.push_back(body);
        collector->inFlight = true;
        // Drops the answer to the previous request, so a test has to script a new one after each
        // start.
        collector->answer.reset();
    }
    std::optional<long> Poll() override {
        // The answer itself stays stored after it is handed out; clearing inFlight is what keeps
        // it from being delivered twice.
        if (!collector->inFlight || !collector->answer) {
            return std::nullopt;
        }
        collector->inFlight = false;
        return collector->answer;
    }
    // An answer already scripted comes back at once, then waitAnswer is tried. With neither, the
    // call really sleeps for the given time and Poll returns nullopt, as a timeout would.
    std::optional<long> Wait(double seconds) override {
        if (!collector->answer) {
            collector->answer = collector->waitAnswer;
        }
        if (!collector->answer) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
        return Poll();
    }
    void Cancel() override {
        collector->inFlight = false;
        ++collector->cancels;
    }

private:
    // Shared with the fixture, because the transport itself is moved into the service and the test
    // still has to script and inspect the exchange.
    std::shared_ptr<Collector> collector;
};

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep queue files of parallel runs and of different
        // tests apart.
        dir = std::filesystem::temp_directory_path() /
              ("analytics-service-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        service().Reset();
    }
    void TearDown() override {
        service().Reset();
        // These settings are static, so the values one test chose would otherwise show up in the
        // application facts of the next.
        Application::SetPlatform(DevicePlatform::Other);
        Application::SetInstallMode(InstallMode::DeveloperBuild);
        Application::SetReachability(NetworkReachability::LocalNetwork);
        std::filesystem::remove_all(dir);
    }

    static AnalyticsService& service() { return AnalyticsService::Instance(); }

    // Configures the service against the scripted collector.
    void Open(bool enabled = true) {
        // The transport wraps whichever Collector the fixture holds now; a test that replaces the
        // collector has to do so before calling Open.
        service().SetTransport(std::make_unique<ScriptedTransport>(collector));
        // A failed ASSERT leaves only Open, not the calling test, which would then run on and fail
        // at its own checks.
        ASSERT_TRUE(service().Configure("http://collector.test/analytics/batch",
                                        dir / "analytics.db", enabled));
    }

    void SendMany(int count) {
        // Numbering starts at 0 on each call, so two calls in one test produce repeated values of
        // n.
        for (int i = 0; i < count; ++i) {
            service().SendEvent("tap", {{"n", std::int64_t{i}}});
        }
    }

    std::filesystem::path dir;
    std::shared_ptr<Collector> collector = std::make_shared<Collector>();
};

TEST_F(AnalyticsServiceTest, EventCarriesItsParametersInOrderAndTheApplicationFacts) {
    Application::SetPlatform(DevicePlatform::IOS);
    Application::SetInstallMode(InstallMode::Store);
    Application::SetReachability(NetworkReachability::Mobile);
    Open();
    service().SendEvent("Clicking on game #3", {{"Lesson Title", std::string("Osnovy")},
                                                {"Lesson Id", std::int64_t{4000000000}},
                                                {"Game Id ", std::string("g-1")},
                                                {"Game Type", std::string("QUIZ")}});
    // The first Update that sees a waiting event starts the interval, and the one five seconds
    // later sends it.
    service().Update(0);
    service().Update(5);
    ASSERT_EQ(collector->bodies.size(), 1u);
    EXPECT_EQ(collector->urls[0], "http://collector.test/analytics/batch");

    // ordered_json keeps the keys as they stand in the text; plain json would sort them and hide a
    // wrong order.
    auto batch = nlohmann::ordered_json::parse(collector->bodies[0]);
    ASSERT_EQ(batch["events"].size(), 1u);
    const auto& event = batch["events"][0];
    EXPECT_EQ(event["name"], "Clicking on game #3");
    std::vector<std::string> keys;
    for (const auto& [key, value] : event["params"].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Lesson Title", "Lesson Id", "Game Id ", "Game Type"}));
    // The id is above the 32-bit range, so narrowing it anywhere on the way would show here.
    EXPECT_EQ(event["params"]["Lesson Id"], 4000000000);
    EXPECT_TRUE(event["params"]["Lesson Id"].is_number_integer());
    EXPECT_EQ(event["params"]["Game Id "], "g-1");
    EXPECT_EQ(event["app"]["platform"], "IOS");
    EXPECT_EQ(event["app"]["installMode"], "Store");
    EXPECT_EQ(event["app"]["reachability"], "Mobile internet");
    EXPECT_EQ(event["app"]["version"], Application::Version());
    EXPECT_TRUE(std::string(event["time"]).ends_with("Z"));
    // The time itself varies, so only its form is checked: 24 characters, with milliseconds and a
    // closing Z.
    EXPECT_EQ(std::string(event["time"]).size(), std::string("2024-05-01T09:30:00.125Z").size());
}

TEST_F(AnalyticsServiceTest, ApplicationFactTexts) {
    struct Case {
        InstallMode mode;
        const char* text;
    };
    for (const Case& c : {Case{InstallMode::Editor, "Editor"}, Case{InstallMode::Store, "Store"},
                          Case{InstallMode::DeveloperBuild, "Developer version"},
                          Case{InstallMode::Adhoc, "Special distribution"},
                          Case{InstallMode::Enterprise, "Corporate distribution"},
                          Case{InstallMode::Unknown, "Other"}}) {
        EXPECT_STREQ(AnalyticsService::InstallModeText(c.mode), c.text);
    }
    EXPECT_STREQ(AnalyticsService::ReachabilityText(NetworkReachability::NotReachable),
                 "Not reachable");
    EXPECT_STREQ(AnalyticsService::ReachabilityText(NetworkReachability::Mobile),
                 "Mobile internet");
    EXPECT_STREQ(AnalyticsService::ReachabilityText(NetworkReachability::LocalNetwork), "WIFI");
}

TEST_F(AnalyticsServiceTest, ABatchGoesWhenEnoughAreWaitingOrTheIntervalHasPassed) {
    Open();
    SendMany(19);
    service().Update(0);
    service().Update(4.9);
    EXPECT_TRUE(collector->bodies.empty()) << "19 events and 4.9 s: still waiting";
    SendMany(1);
    // Only 4.95 s have passed, so it is the count reaching 20 that triggers this batch, not the
    // interval.
    service().Update(4.95);
    ASSERT_EQ(collector->bodies.size(), 1u) << "the 20th event sends at once";
    EXPECT_EQ(collector->EventsIn(0), 20u);
    collector->answer = 200;
    service().Update(5);
    EXPECT_EQ(service().QueuedCount(), 0u);

    SendMany(1);
    // The wait for the new event counts from this Update at 6: at 10.9 only 4.9 s have passed, at
    // 11 the full five.
    service().Update(6);
    service().Update(10.9);
    EXPECT_EQ(collector->bodies.size(), 1u);
    service().Update(11);
    ASSERT_EQ(collector->bodies.size(), 2u) << "a lone event goes after the interval";
    EXPECT_EQ(collector->EventsIn(1), 1u);
}

TEST_F(AnalyticsServiceTest, ABacklogLeavesInBoundedBatchesOneRequestAtATime) {
    Open();
    SendMany(120);
    double now = 0;
    std::vector<std::size_t> sizes;
    // The frame limit ends the loop even if the queue never empties; the size check below then
    // fails.
    for (int frame = 0; frame < 20 && service().QueuedCount() > 0; ++frame) {
        service().Update(now);
        // An Update may only take in an answer without starting a new request, and such a frame
        // adds no size.
        if (collector->inFlight) {
            sizes.push_back(collector->EventsIn(collector->bodies.size() - 1));
            service().Update(now += 0.1);  // no answer yet: nothing new may start
            EXPECT_EQ(collector->bodies.size(), sizes.size());
            collector->answer = 200;
        }
        now += 0.1;
    }
    // A batch holds at most 50, so 120 events leave as 50, 50 and 20.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{50, 50, 20}));
    EXPECT_EQ(service().QueuedCount(), 0u);
}

TEST_F(AnalyticsServiceTest, AFailedSendKeepsTheEventsAndBacksOff) {
    Open();
    SendMany(20);
    service().Update(0);
    ASSERT_EQ(collector->bodies.size(), 1u);

    struct Step {
        long answer;
        double retryAfter;  // seconds until the next attempt is allowed
    };
    double now = 0;
    // The wait doubles with each failure in a row: failures at 0, 5 and 15 s allow retries at 5,
    // 15 and 35 s. An answer of 0 counts as a failure like the server errors.
    for (Step step : {Step{500, 5}, Step{0, 10}, Step{503, 20}}) {
        collector->answer = step.answer;
        service().Update(now);
        EXPECT_EQ(service().QueuedCount(), 20u) << "answer " << step.answer;
        std::size_t attempts = collector->bodies.size();
        // Twenty events would be enough to send at once, so only the backoff can be holding them
        // here.
        service().Update(now + step.retryAfter - 0.01);
        EXPECT_EQ(collector->bodies.size(), attempts) << "retried early after " << step.answer;
        now += step.retryAfter;
        service().Update(now);
        EXPECT_EQ(collector->bodies.size(), attempts + 1) << "no retry after " << step.answer;
    }
    // 204 empties the queue just as 200 does in the other tests.
    collector->answer = 204;
    service().Update(now);
    EXPECT_EQ(service().QueuedCount(), 0u);

    // A success forgets the backoff: the next failure waits the first step again.
    SendMany(20);
    service().Update(now);
    collector->answer = 500;
    service().Update(now);
    service().Update(now + 5);
    // One first attempt, three retries, then the new batch and its retry after five seconds make
    // six.
    EXPECT_EQ(collector->bodies.size(), 6u);
}

// A batch the collector refuses for good is dropped so later events still go; an answer
// that may change on a retry keeps the queue and backs off.
TEST_F(AnalyticsServiceTest, ABatchRefusedForGoodIsDroppedAndLaterEventsGoOn) {
    struct Case {
        long answer;
        bool dropped;
    };
    // Of the 4xx codes listed, 408 and 429 are the two that keep the batch.
    const Case cases[] = {{400, true},  {401, true},  {403, true},  {404, true},
                          {413, true},  {422, true},  {408, false}, {429, false},
                          {500, false}, {503, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer));
        // Each case needs a new start: an old queue file, backoff or request count would carry
        // over. The new collector has to be in place before Open hands it to the transport.
        service().Reset();
        std::filesystem::remove_all(dir);
        collector = std::make_shared<Collector>();
        Open();
        SendMany(60);
        service().Update(0);
        ASSERT_EQ(collector->EventsIn(0), 50u);
        // Marks the end of the log, so the search below sees only the lines written while this
        // answer is handled.
        const std::size_t firstLine = Log::LineCount();
        collector->answer = c.answer;
        service().Update(0);

        std::size_t next = 0;
        bool logged = false;
        for (const LogLine& line : Log::Since(firstLine, next)) {
            logged = logged || line.text.find("dropped 50 events") != std::string::npos;
        }
        EXPECT_EQ(logged, c.dropped);
        EXPECT_EQ(service().QueuedCount(), c.dropped ? 10u : 60u);
        // Both outcomes wait five seconds, for different reasons: the ten events left after a drop
        // are below the threshold of 20 and wait for the interval, while the kept sixty wait for
        // the first backoff step.
        service().Update(4.99);
        EXPECT_EQ(collector->bodies.size(), 1u);
        service().Update(5);
        ASSERT_EQ(collector->bodies.size(), 2u);
        // Dropped: the ten later events go. Kept: the same fifty are tried again.
        const auto second = nlohmann::json::parse(collector->bodies[1])["events"];
        ASSERT_EQ(second.size(), c.dropped ? 10u : 50u);
        // After a drop the next batch starts with event 50, the first one that was not in the
        // refused batch; otherwise it starts with event 0 again.
        EXPECT_EQ(second[0]["params"]["n"], c.dropped ? 50 : 0);
    }
}

TEST_F(AnalyticsServiceTest, EventsSentWhileARequestIsInFlightWaitForTheNextBatch) {
    Open();
    SendMany(20);
    service().Update(0);
    SendMany(3);
    collector->answer = 200;
    service().Update(1);
    // The answer removes the 20 events that were in the request, not the three added behind them.
    EXPECT_EQ(service().QueuedCount(), 3u);
    ASSERT_EQ(collector->bodies.size(), 1u);
    // The three late events began waiting at 1 s, so their interval ends at 6 s.
    service().Update(6);
    ASSERT_EQ(collector->bodies.size(), 2u);
    auto second = nlohmann::json::parse(collector->bodies[1]);
    ASSERT_EQ(second["events"].size(), 3u);
    EXPECT_EQ(second["events"][0]["params"]["n"], 0);
    EXPECT_EQ(second["events"][2]["params"]["n"], 2);
}

TEST_F(AnalyticsServiceTest, DisabledServiceQueuesRecordsAndSendsNothing) {
    Open(false);
    // Twenty-five events pass the count threshold and 100 s pass the interval, so an enabled
    // service would have sent them.
    SendMany(25);
    service().Update(0);
    service().Update(100);
    EXPECT_TRUE(collector->bodies.empty());
    EXPECT_EQ(service().QueuedCount(), 0u);
    EXPECT_TRUE(service().SentEvents().empty());
}

TEST_F(AnalyticsServiceTest, EventsBeforeConfigureJoinTheQueue) {
    service().SendEvent("early", {{"k", std::string("v")}});
    EXPECT_EQ(service().QueuedCount(), 1u);
    Open();
    // Still one: opening the queue file neither loses the early event nor adds it twice.
    EXPECT_EQ(service().QueuedCount(), 1u);
    service().Update(0);
    service().Update(5);
    ASSERT_EQ(collector->bodies.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(collector->bodies[0])["events"][0]["name"], "early");
}

TEST_F(AnalyticsServiceTest, RecordKeepsNameAndParametersOfEveryAcceptedEvent) {
    Open();
    service().SendEvent("Clicking on the balance button");
    service().SendEvent("Clicking on a section", {{"Section title", std::string("Osnovy")},
                                                  {"Section Id", std::int64_t{7}}});
    std::vector<AnalyticsEvent> expected{
        {"Clicking on the balance button", {}},
        {"Clicking on a section",
         {{"Section title", std::string("Osnovy")}, {"Section Id", std::int64_t{7}}}}};
    // No Update has run, so events enter the record when they are accepted, whether or not they
    // are ever delivered.
    EXPECT_EQ(service().SentEvents(), expected);
}

TEST_F(AnalyticsServiceTest, QueueAndRecordStayBounded) {
    AnalyticsBatching batching;
    batching.maxQueued = 5;
    batching.maxRecorded = 3;
    service().SetBatching(batching);
    Open();
    // Of the events 0 to 7, the queue keeps the last five, 3 to 7, and the record keeps the last
    // three, 5 to 7.
    SendMany(8);
    EXPECT_EQ(service().QueuedCount(), 5u);
    ASSERT_EQ(service().SentEvents().size(), 3u);
    EXPECT_EQ(service().SentEvents().front().params[0].value,
              AnalyticsParam::Value(std::int64_t{5}));
    service().Update(0);
    service().Update(5);
    auto batch = nlohmann::json::parse(collector->bodies.at(0));
    EXPECT_EQ(batch["events"][0]["params"]["n"], 3) << "the oldest events are the ones dropped";
}

TEST_F(AnalyticsServiceTest, FlushWaitsForTheAnswerAndSendsWhatIsLeft) {
    Open();
    SendMany(20);
    service().Update(0);
    SendMany(2);
    collector->answer = 200;
    // Starting the second request clears the answer set above, so the batch of two gets this one
    // when Flush waits for it.
    collector->waitAnswer = 200;
    EXPECT_TRUE(service().Flush());
    ASSERT_EQ(collector->bodies.size(), 2u);
    // Two events are far below the threshold and no time has passed, yet Flush sends them.
    EXPECT_EQ(collector->EventsIn(1), 2u);
    EXPECT_EQ(service().QueuedCount(), 0u);
}

TEST_F(AnalyticsServiceTest, FlushGivesUpWithinASecondAndKeepsTheEvents) {
    Open();
    SendMany(3);
    auto start = std::chrono::steady_clock::now();
    // The caller allows five seconds, but Flush has its own shorter limit. The scripted wait
    // sleeps for as long as it is told, so the time measured is what Flush really asked for.
    EXPECT_FALSE(service().Flush(5.0));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(waited, 1.5);
    // The unanswered request is cancelled once and its events stay queued for a later attempt.
    EXPECT_EQ(collector->cancels, 1);
    EXPECT_EQ(service().QueuedCount(), 3u);
}

TEST_F(AnalyticsServiceTest, TheFrameLoopDrivesSending) {
    Engine engine(std::make_unique<SimulatedClock>());
    Open();
    service().AttachTo(engine);
    SendMany(1);
    // Sixty frames of 0.1 s make six seconds, enough for the five-second interval of a lone event.
    // The request then stays in flight until an answer is scripted.
    for (int i = 0; i < 60; ++i) {
        engine.StepSimulated(0.1);
    }
    ASSERT_EQ(collector->bodies.size(), 1u);
    collector->answer = 200;
    engine.StepSimulated(0.1);
    EXPECT_EQ(service().QueuedCount(), 0u);
}

}  // namespace
}  // namespace platform
