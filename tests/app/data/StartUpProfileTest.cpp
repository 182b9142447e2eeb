/*
 * Takes the sign-in through a failed and then a repeated profile request, once for each kind of
 * unreadable answer. The delegate, the error dialog, the credential store and the profile holder
 * all take part: the delegate's callbacks mark the end of each request, and the dialog's button
 * starts the second one. Both rounds share one app, so what the first leaves behind is reset
 * before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/RequestAPI.h"
#include "data/AuthorizationApiDelegate.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Object.h"
#include "platform/store/CredentialStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

// A stored token at start-up whose profile answer cannot be read: the user is told, the
// token stays, and the dialog's retry fetches the profile again and signs the user in.
TEST(StartUpProfileTest, AnUnreadableProfileIsReportedWithARetryAndTheTokenStays) {
    LoggedErrors::Expect("error request: ");
    const std::string profile = R"({"id":77,"fullName":"Анна","uploads":[{"id":1}]})";
    // The first is a web page in place of JSON. The second is the valid profile cut after 12
    // bytes, at {"id":77,"fu, so the id has arrived but the document is incomplete.
    const ScriptedHttpServer::Reply unreadable[] = {
        {200, "<html><body>maintenance</body></html>", "text/html"},
        {.body = profile, .cutAfter = 12},
    };
    ScriptedHttpServer server;
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    platform::CredentialStore::Instance().SetString("token", "stored-token");
    auto& api = platform::Object::Create("AuthCanvas").AddComponent<AuthorizationApiDelegate>();
    int fetchFailed = 0;
    int signedIn = 0;
    api.onFetchFailed = [&] { ++fetchFailed; };
    api.onSignedIn = [&] { ++signedIn; };
    for (const ScriptedHttpServer::Reply& reply : unreadable) {
        SCOPED_TRACE(reply.body);
        fetchFailed = 0;
        signedIn = 0;
        // The retry of the previous round stored profile 77, which would break the check below
        // that no profile is held.
        app.ProfileHolder().profile.reset();
        server.Script("/api/v1/profiles/current", reply);
        api.GetProfile();
        ASSERT_TRUE(app.StepUntil([&] { return fetchFailed == 1; }));
        app.StepFrames(2);
        ASSERT_EQ(app.ShownDialog(), "errorModal");
        EXPECT_EQ(app.Modal().errorModal.descText->GetText(), RequestAPI::DataErrorMessage());
        EXPECT_TRUE(app.Modal().errorModal.button->GetObject().ActiveSelf());
        EXPECT_EQ(platform::CredentialStore::Instance().GetString("token"), "stored-token");
        EXPECT_FALSE(app.ProfileHolder().profile.has_value());

        // Scripted before the click, because the click sends the new request.
        server.Script("/api/v1/profiles/current", {200, profile});
        AppTestHarness::Click(app.Modal().errorModal.button);
        ASSERT_TRUE(app.StepUntil([&] { return signedIn == 1; }));
        EXPECT_EQ(app.ProfileHolder().Id(), 77);
        // Still the one failure from before: the retry was reported through onSignedIn alone.
        EXPECT_EQ(fetchFailed, 1);
        EXPECT_EQ(app.ShownDialog(), "");
    }
}
