#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backend/RequestAPI.h"
#include "support/ClosingHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

// A request that spends or grants coins reaches the server once, even when the server acts on
// it and drops the kept-alive connection before answering; the user sees no-connection and
// decides about a retry.
TEST(CoinRequestsSentOnceTest, ServerThatHangsUpReceivesEachCoinRequestOnce) {
    LoggedErrors::Expect("error request");
    struct Case {
        const char* name;
        std::function<platform::FrameTask(std::function<void()>)> make;
        std::string requestLine;
    };
    const Case cases[] = {
        {"BuyLesson", [](auto done) { return RequestAPI::BuyLesson([done](auto) { done(); }, 9); },
         "POST /api/v1/profiles/15/available-lessons/9"},
        {"BuyPromt",
         [](auto done) { return RequestAPI::BuyPromt(7, "g1", [done](bool) { done(); }); },
         "POST /api/v1/profiles/15/available-lessons/7/games/g1/prompt"},
        {"SendInviteCode",
         [](auto done) { return RequestAPI::SendInviteCode("PROMO", [done](auto) { done(); }); },
         "POST /api/v1/profiles/15/organizations/PROMO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingHttpServer server;
        AppTestHarness app;
        app.UseBackend(server.BaseUrl());
        app.SetProfileId(15);
        // A first exchange leaves a kept-alive connection behind for the next request.
        bool warmed = false;
        app.Start(RequestAPI::GetBundles([&warmed](auto) { warmed = true; }));
        ASSERT_TRUE(app.StepUntil([&] { return warmed; }));

        bool done = false;
        app.Start(c.make([&done] { done = true; }));
        ASSERT_TRUE(app.StepUntil([&] { return done; }));
        EXPECT_EQ(app.ShownDialog(), "noConnectionModal");
        int sent = 0;
        for (const std::string& line : server.Requests()) {
            sent += line == c.requestLine ? 1 : 0;
        }
        EXPECT_EQ(sent, 1);
    }
}
