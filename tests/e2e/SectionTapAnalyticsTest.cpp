// A tap on a section travels, transliterated, through the analytics queue to the
// collector of medlearn-server.

#include <chrono>
#include <thread>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;

// Drives the application through sign-in to a tap on a section, then looks for the resulting event
// on the server's side through its admin interface. The production build must deliver it, while
// the build launched without UseProductionBuild must leave both the collector and the
// application's own event record empty. CollectedSectionTap returns the first event with the
// matching name, or nullopt when the request fails or nothing matches, so the first test can poll
// it.
class SectionTapAnalyticsTest : public AppServerFixture {
protected:
    std::optional<json> CollectedSectionTap() {
        auto events = server->AdminGet("/events");
        if (!events) {
            return std::nullopt;
        }
        for (const json& event : events->value("events", json::array())) {
            if (event.value("name", "") == "Clicking on a section") {
                return event;
            }
        }
        return std::nullopt;
    }
};

TEST_F(SectionTapAnalyticsTest, ASectionTapReachesTheCollectorWithTheTransliteratedTitle) {
    UseProductionBuild();
    auto app = Launch();
    SignInBySms(*app, "9160000201");
    ExpectMainScene(*app);
    DismissDialogs(*app);
    ExpectOk(app->Tap(AppProcess::Name("HomeTabButton")));
    ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
    ExpectOk(app->Tap(AppProcess::Text("Фармакология")));

    json sent = app->Send({{"cmd", "events"}});
    ASSERT_TRUE(sent.value("ok", false)) << sent.dump();

    std::optional<json> collected;
    // Each round moves the application's clock by one second and, if nothing has arrived, gives
    // the HTTP exchange 50 ms of real time, so a missing event fails after about five seconds of
    // sleeping.
    for (int i = 0; i < 100 && !collected; ++i) {
        app->Advance(1);  // the queue sends a lone event after a few seconds
        collected = CollectedSectionTap();
        if (!collected) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(collected.has_value()) << "the collector never received the tap";
    EXPECT_EQ((*collected)["params"]["Section title"], "Farmakologiya");
    EXPECT_EQ((*collected)["params"]["Section Id"], 3);
    EXPECT_EQ((*collected)["app"]["platform"], "Other");
}

TEST_F(SectionTapAnalyticsTest, ADevelopmentBuildSendsNothing) {
    auto app = Launch();
    SignInBySms(*app, "9160000202");
    ExpectMainScene(*app);
    DismissDialogs(*app);
    ExpectOk(app->Tap(AppProcess::Name("HomeTabButton")));
    ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
    ExpectOk(app->Tap(AppProcess::Text("Фармакология")));
    // Ten seconds is well past the few seconds a lone event waits in the queue.
    app->Advance(10);
    EXPECT_FALSE(CollectedSectionTap().has_value());
    EXPECT_EQ(app->Send({{"cmd", "events"}})["events"].size(), 0u);
}

}  // namespace
