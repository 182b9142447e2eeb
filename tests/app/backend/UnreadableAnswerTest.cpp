#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/RequestAPI.h"
#include "dialogs/ModalUI.h"
#include "platform/store/CredentialStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

namespace {

std::string Desc(AppTestHarness& app) {
    const platform::Text* text = app.Modal().errorModal.descText.Get();
    return text != nullptr ? text->GetText() : "<no text>";
}

bool RetryOffered(AppTestHarness& app) {
    const platform::Button* button = app.Modal().errorModal.button.Get();
    return button != nullptr && button->GetObject().ActiveSelf();
}

// One endpoint of each kind of answer: a record, an array, a token. Each completion is
// recorded as whether it handed on a result.
struct Endpoint {
    const char* path;
    bool reads;  // a GET: asking again changes nothing on the server
    std::function<platform::FrameTask(std::vector<bool>&)> call;
};

const Endpoint kProfile{"/api/v1/profiles/current", true, [](std::vector<bool>& results) {
                            return RequestAPI::GetProfile([&results](auto profile) {
                                results.push_back(profile.has_value());
                            });
                        }};
const Endpoint kSections{"/api/v1/sections", true, [](std::vector<bool>& results) {
                             return RequestAPI::GetAllSections(
                                 [&results](auto page) { results.push_back(page.has_value()); }, 0);
                         }};
const Endpoint kCode{"/api/v1/authenticate/sms/validate", false, [](std::vector<bool>& results) {
                         return RequestAPI::VerifyCode(
                             CodeRequest("1234", "+79990001122"),
                             [&results](bool ok) { results.push_back(ok); });
                     }};

}  // namespace

// An answer that arrived but cannot be read is a failure the user hears about: the data
// error, the failure value, the log line. A read is offered again, and the next good answer
// completes the call a second time; the stored token is never touched.
TEST(UnreadableAnswerTest, AnAnswerThatCannotBeReadIsTheDataError) {
    LoggedErrors::Expect("error request: ");
    struct Case {
        const char* name;
        const Endpoint& endpoint;
        ScriptedHttpServer::Reply reply;
        std::string good;  // an answer that reads
    };
    const std::string profile = R"({"id":5,"fullName":"Анна","uploads":[]})";
    const Case cases[] = {
        {"a record as HTML",
         kProfile,
         {200, "<html><body>oops</body></html>", "text/html"},
         profile},
        {"an array where a record belongs", kProfile, {200, "[]"}, profile},
        {"a record cut short", kProfile, {.body = profile, .cutAfter = 9}, profile},
        {"an empty record", kProfile, {200, ""}, profile},
        {"an object where an array belongs", kSections, {200, R"({"content":[]})"}, "[]"},
        {"an array cut short",
         kSections,
         {.body = R"([{"id":1,"title":"А"}])", .cutAfter = 5},
         "[]"},
        {"a token that is no JSON", kCode, {200, "id_token=abc", "text/plain"}, ""},
        {"a token cut short", kCode, {.body = R"({"id_token":"abc"})", .cutAfter = 4}, ""},
        {"a token answer without a token", kCode, {200, R"({"token":"abc"})"}, ""},
    };
    ScriptedHttpServer server;
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    platform::CredentialStore::Instance().SetString("token", "kept-token");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Modal().HideUI();
        server.Script(c.endpoint.path, c.reply);
        const std::size_t errorsBefore = app.ErrorLines().size();
        std::vector<bool> results;
        app.Start(c.endpoint.call(results));
        ASSERT_TRUE(app.StepUntil([&] { return !results.empty(); }));
        app.StepFrames(2);

        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(app.ShownDialog(), "errorModal");
        EXPECT_EQ(Desc(app), RequestAPI::DataErrorMessage());
        EXPECT_TRUE(RequestAPI::LastFailure().unreadable);
        EXPECT_FALSE(RequestAPI::LastFailure().Refused());
        EXPECT_EQ(app.ErrorLines().size(), errorsBefore + 1);
        EXPECT_EQ(platform::CredentialStore::Instance().GetString("token"), "kept-token");
        EXPECT_EQ(RetryOffered(app), c.endpoint.reads);
        if (!c.endpoint.reads) {
            continue;
        }
        server.Script(c.endpoint.path, {200, c.good});
        AppTestHarness::Click(app.Modal().errorModal.button);
        EXPECT_EQ(app.ShownDialog(), "");
        ASSERT_TRUE(app.StepUntil([&] { return results.size() == 2; }));
        EXPECT_TRUE(results[1]);
    }
}

// Fields of the wrong type are read leniently: the record is handed on and nothing is shown.
TEST(UnreadableAnswerTest, WrongFieldTypesStillHandOnTheRecord) {
    ScriptedHttpServer server;
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    server.Script(kProfile.path, {200, R"({"id":"7","fullName":5,"uploads":"none","balance":[]})"});
    server.Script(kSections.path, {200, R"([{"id":"x","title":3,"logo":7}])"});
    for (const Endpoint* endpoint : {&kProfile, &kSections}) {
        SCOPED_TRACE(endpoint->path);
        std::vector<bool> results;
        app.Start(endpoint->call(results));
        ASSERT_TRUE(app.StepUntil([&] { return !results.empty(); }));
        app.StepFrames(2);
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(app.ShownDialog(), "");
    }
    EXPECT_TRUE(app.ErrorLines().empty());
}
