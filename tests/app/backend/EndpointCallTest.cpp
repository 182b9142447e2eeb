/*
 * Runs EndpointCall::RunLogged against a scripted server and checks the value handed to the
 * caller, the log entry and the absence of a dialog. For each case the server is given one reply
 * and build makes the request for it. A good answer reaches complete as the text returned by read;
 * a refusal or server failure reaches it as an empty optional, even though the reply has a body.
 */
#include "backend/EndpointCall.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

namespace {

// The provider's kind of call: its failures only reach the log, with the response code and
// text; the caller completes with the failure value and no dialog opens.
TEST(EndpointCallTest, LoggedCallsCompleteOnceAndWriteOnlyTheirFailuresToTheLog) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::optional<std::string> result;
        const char* logged;
    };
    const Case cases[] = {
        {"an answer", 200, "paid", "paid", nullptr},
        {"a refusal", 401, "wrong shop", std::nullopt,
         "error request PaymentRequest: 401\nwrong shop"},
        {"a server failure", 500, "down", std::nullopt, "error request PaymentRequest: 500\ndown"},
    };
    ScriptedHttpServer server;
    AppTestHarness app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the failing cases announce an error, made of the call's name, the status and the
        // body, such as PaymentRequest, 401 and "wrong shop".
        if (c.logged != nullptr) {
            LoggedErrors::Expect(c.logged);
        }
        server.Script("/api/v3/payments", {c.status, c.body, "text/plain"});
        std::vector<std::optional<std::string>> completions;
        app.Start(EndpointCall::RunLogged<std::optional<std::string>>(
            "PaymentRequest",
            {
                .build =
                    [&server] {
                        return platform::WebRequest(server.BaseUrl() + "/api/v3/payments", "POST");
                    },
                .read =
                    [](const platform::WebRequest& request) {
                        return std::optional<std::string>(request.Text());
                    },
                .complete = [&](std::optional<std::string> value) { completions.push_back(value); },
            }));
        ASSERT_TRUE(app.StepUntil([&] { return !completions.empty(); }));
        // Three more frames give a second completion time to show up before the count is checked.
        app.StepFrames(3);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0], c.result);
        EXPECT_EQ(app.ShownDialog(), "");
    }
}

}  // namespace
