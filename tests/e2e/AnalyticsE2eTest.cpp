/*
 * Sends two events through the analytics service to a running server process and compares what the
 * server stored with what was sent. Events wait in a queue file until the simulated engine and the
 * HTTP client, moved forward together, have delivered them. The service and the platform setting
 * are shared by the process, so the test sets them up at the start and resets them at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSystem.h"
#include "support/ServerProcess.h"

namespace {

// The analytics service's batches as medlearn-server's collector stores them: names,
// exact keys (a trailing blank included), value types and the application's facts.
TEST(AnalyticsE2eTest, TheCollectorStoresTheBatchesAsSent) {
    ServerProcess server;
    ASSERT_TRUE(server.Running());
    // The process id keeps the files of test runs going on at the same time apart. Ids are reused,
    // so a leftover file is removed first; its old events would upset the count.
    auto queueFile = std::filesystem::temp_directory_path() /
                     ("analytics-e2e-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(queueFile);

    platform::Engine engine(std::make_unique<platform::SimulatedClock>());
    platform::NetSystem::Install(engine);
    auto& service = platform::AnalyticsService::Instance();
    service.Reset();
    // Set before any event is sent, because the stored event is expected to name this platform.
    platform::Application::SetPlatform(platform::DevicePlatform::Android);
    ASSERT_TRUE(service.Configure(server.BaseUrl() + "/analytics/batch", queueFile, true));
    service.AttachTo(engine);

    service.SendEvent("Clicking on the balance button");
    service.SendEvent("Clicking on game #3", {{"Lesson Title", std::string("Osnovy-farmakologii")},
                                              {"Lesson Id", std::int64_t{17}},
                                              {"Game Id ", std::string("uuid-1")},
                                              {"Game Type", std::string("QUIZ")}});
    // Two clocks are at work: each turn moves simulated time by a quarter of a second, while the
    // server answers in real time, so the limit of ten seconds is measured on the real clock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (service.QueuedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine.StepSimulated(0.25);
        platform::HttpClient::Instance().Wait(5);
    }
    EXPECT_EQ(service.QueuedCount(), 0u) << "the collector did not take the batch";

    auto stored = server.AdminGet("/events");
    ASSERT_TRUE(stored.has_value());
    // If the answer has no "events", this lookup adds a null whose size is 0, and the count check
    // fails with the whole answer printed. That check must stop the test, as the lines after it
    // index both entries.
    const nlohmann::json& events = (*stored)["events"];
    ASSERT_EQ(events.size(), 2u) << stored->dump();
    EXPECT_EQ(events[0]["name"], "Clicking on the balance button");
    EXPECT_EQ(events[0]["params"], nlohmann::json::object());
    EXPECT_EQ(events[1]["name"], "Clicking on game #3");
    // Objects compare equal whatever the order of their keys, but the number 17 would not equal
    // the string "17".
    EXPECT_EQ(events[1]["params"], nlohmann::json::parse(R"({"Lesson Title": "Osnovy-farmakologii",
        "Lesson Id": 17, "Game Id ": "uuid-1", "Game Type": "QUIZ"})"));
    EXPECT_EQ(events[1]["app"]["platform"], "Android");
    EXPECT_EQ(events[1]["app"]["version"], platform::Application::Version());
    EXPECT_TRUE(events[1]["time"].is_string());

    service.Reset();
    platform::Application::SetPlatform(platform::DevicePlatform::Other);
    std::filesystem::remove(queueFile);
}

}  // namespace
