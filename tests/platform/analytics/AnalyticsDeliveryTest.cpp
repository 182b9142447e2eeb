/*
 * Sends analytics events over real HTTP to a small server on loopback, with the queue kept in a
 * file. Test code feeds events to the service singleton, RunUntil steps the engine and the HTTP
 * client until the queue reaches the wanted state, and the collector's recorded attempts show what
 * arrived. Calling Start again on the same queue file plays the part of an application restart.
 * Simulated time drives the batching, while the deadlines are in real time.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSystem.h"

namespace platform {
namespace {

// A collector on loopback that answers from a script (status codes in order, then 200).
class ScriptedCollector {
public:
    // Once the listed codes are used up, each further request gets 200, so an empty script means a
    // collector that accepts everything.
    explicit ScriptedCollector(std::deque<int> statuses) : script(std::move(statuses)) {
        server.Post("/analytics/batch",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        // The handler runs on the server's side while the test thread may call
                        // Attempts, so the script and the recorded attempts are touched only under
                        // the mutex.
                        std::lock_guard lock(mutex);
                        int status = 200;
                        if (!script.empty()) {
                            status = script.front();
                            script.pop_front();
                        }
                        auto events = nlohmann::json::parse(req.body)["events"];
                        // Refused batches are recorded as well, which lets a test see a retry as a
                        // second entry with the same events.
                        attempts.push_back(events);
                        res.status = status;
                        // Closing after each answer lets the destructor stop the server without
                        // waiting for the client's idle keep-alive connection to time out.
                        res.set_header("Connection", "close");
                        if (status == 200) {
                            res.set_content(nlohmann::json{{"stored", events.size()}}.dump(),
                                            "application/json");
                        }
                    });
        // The port has to be known before the thread starts, because Url is built from it. Binding
        // to any free port keeps parallel runs from colliding.
        port = server.bind_to_any_port("127.0.0.1");
        // Bound means listening: connections wait in the backlog until the loop accepts.
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~ScriptedCollector() {
        // Stopping makes the listening loop return, and only then can the join finish. A thread
        // still joinable when its member is destroyed would terminate the process.
        server.stop();
        thread.join();
    }

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/analytics/batch";
    }
    // Returns a copy taken under the lock, so the caller can walk it while the server is still
    // running.
    std::vector<nlohmann::json> Attempts() {
        std::lock_guard lock(mutex);
        return attempts;
    }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::deque<int> script;
    std::vector<nlohmann::json> attempts;
};

class AnalyticsDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        queueFile = std::filesystem::temp_directory_path() /
                    ("analytics-delivery-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(queueFile);
        service().Reset();
        NetSystem::Install(engine);
    }
    void TearDown() override {
        service().Reset();
        std::filesystem::remove(queueFile);
    }

    static AnalyticsService& service() { return AnalyticsService::Instance(); }

    // Opens the service on `url` as a fresh start of the application would.
    void Start(const std::string& url) {
        // Reset clears the state in memory but leaves the queue file, so Configure finds the
        // events that an earlier Start left unsent.
        service().Reset();
        ASSERT_TRUE(service().Configure(url, queueFile, true));
        service().AttachTo(engine);
    }

    // Runs frames of 0.1 s of simulated time until `done`, or gives up after 10 s of real time.
    bool RunUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            // The limit is in real time because the network is real: simulated time could run far
            // ahead before a socket answers.
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine.StepSimulated(0.1);
            HttpClient::Instance().Wait(2);
        }
        return true;
    }

    Engine engine{std::make_unique<SimulatedClock>()};
    std::filesystem::path queueFile;
};

TEST_F(AnalyticsDeliveryTest, QueueSurvivesARestartAndEmptiesInBatches) {
    // Nothing listens on port 1: the attempt fails and every event stays queued.
    Start("http://127.0.0.1:1/analytics/batch");
    for (int i = 0; i < 120; ++i) {
        service().SendEvent("tap", {{"n", std::int64_t{i}}, {"Game Id ", std::string("g")}});
    }
    // The count is 120 before any attempt too, so the test first has to see a request under way
    // and then see it end.
    bool attempted = false;
    ASSERT_TRUE(RunUntil([&] {
        attempted = attempted || service().IsSending();
        return attempted && !service().IsSending();
    }));
    EXPECT_EQ(service().QueuedCount(), 120u);

    // The first batch after the restart is refused once more; it must not be lost.
    ScriptedCollector collector({500});
    Start(collector.Url());
    EXPECT_EQ(service().QueuedCount(), 120u) << "the queue file kept the unsent events";
    ASSERT_TRUE(RunUntil([&] { return service().QueuedCount() == 0; }));

    std::vector<nlohmann::json> attempts = collector.Attempts();
    std::vector<std::size_t> sizes;
    for (const auto& events : attempts) {
        sizes.push_back(events.size());
    }
    // The refused batch of 50 appears twice, followed by the remaining 50 and 20: 170 events
    // attempted, 120 of them delivered.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{50, 50, 50, 20}));
    std::vector<std::int64_t> delivered;
    // Attempt 0 was answered with 500, so only the attempts from index 1 on count as delivered.
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        for (const auto& event : attempts[i]) {
            EXPECT_EQ(event["name"], "tap");
            // The key ends with a space, which has to survive the queue file and the request
            // unchanged.
            EXPECT_EQ(event["params"]["Game Id "], "g");
            delivered.push_back(event["params"]["n"]);
        }
    }
    ASSERT_EQ(delivered.size(), 120u);
    for (std::int64_t i = 0; i < 120; ++i) {
        EXPECT_EQ(delivered[static_cast<std::size_t>(i)], i) << "each event once, in order";
    }
}

TEST_F(AnalyticsDeliveryTest, FlushDeliversWhatIsWaitingAtQuit) {
    ScriptedCollector collector({});
    Start(collector.Url());
    service().SendEvent("Time spent in the app",
                        {{"Time spent in the app", std::string("00:00:07")}});
    auto start = std::chrono::steady_clock::now();
    // No frame is stepped here, so Flush has to start the request and wait for its answer by
    // itself.
    EXPECT_TRUE(service().Flush());
    EXPECT_LE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.2);
    ASSERT_EQ(collector.Attempts().size(), 1u);
    EXPECT_EQ(collector.Attempts()[0][0]["params"]["Time spent in the app"], "00:00:07");
    EXPECT_EQ(service().QueuedCount(), 0u);
}

}  // namespace
}  // namespace platform
