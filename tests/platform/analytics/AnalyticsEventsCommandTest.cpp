/*
 * Checks the driver's "events" command against the analytics service's record of accepted events.
 * The service is used without Configure, so nothing here depends on a queue file or a collector.
 * Events go into the singleton and come back as JSON, first as an empty array and then in the
 * order they were sent.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsEventsCommand.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

TEST(AnalyticsEventsCommandTest, AnswersTheAcceptedEventsWithExactKeysAndTypes) {
    // The service is shared by the whole process, so events recorded by an earlier test would
    // spoil the check for an empty list.
    AnalyticsService::Instance().Reset();
    Engine engine(std::make_unique<SimulatedClock>());
    AnalyticsEventsCommand::Register();
    AutomationDriver driver(engine);

    nlohmann::json empty = driver.Execute({{"cmd", "events"}});
    EXPECT_EQ(empty["ok"], true);
    EXPECT_EQ(empty["events"], nlohmann::json::array());

    AnalyticsService::Instance().SendEvent("Clicking on the balance button");
    AnalyticsService::Instance().SendEvent("Clicking on game #3",
                                           {{"Lesson Title", std::string("Osnovy")},
                                            {"Lesson Id", std::int64_t{17}},
                                            {"Game Id ", std::string("uuid-1")}});
    nlohmann::json answer = driver.Execute({{"cmd", "events"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "Clicking on the balance button", "params": {}},
        {"name": "Clicking on game #3",
         "params": {"Lesson Title": "Osnovy", "Lesson Id": 17, "Game Id ": "uuid-1"}}
    ])");
    EXPECT_EQ(answer["events"], expected);
    // The JSON comparison above would also accept 17.0 for 17, so the integer type needs its own
    // check.
    EXPECT_TRUE(answer["events"][1]["params"]["Lesson Id"].is_number_integer());
    AnalyticsService::Instance().Reset();
}

}  // namespace
}  // namespace platform
