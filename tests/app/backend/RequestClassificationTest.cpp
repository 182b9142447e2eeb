/*
 * Drives RequestAPI tasks through real HTTP exchanges with a scripted local server and checks what
 * the user, the caller and the log get from each outcome. Each test points the app harness at the
 * server's address, starts a task, then steps frames until the completion has run. Only after that
 * are the dialog, the logged error lines and the stored token compared. The tests that provoke
 * failures announce the "error request: " log text first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/RequestAPI.h"
#include "dialogs/ModalUI.h"
#include "platform/net/HttpClient.h"
#include "platform/store/CredentialStore.h"
#include "platform/ui/Text.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

namespace {

// The tail shared by the general error texts. The line break and blank at its start are part of
// the text, so "Ошибка 500" + kTechnical has to match exactly.
const std::string kTechnical =
    "\n Возникли технические неполадки. Наша команда уже работает над решением проблемы";

std::string Desc(AppTestHarness& app) {
    // Get() can give null, so the placeholder makes a missing text object fail the comparison
    // readably instead of crashing the test.
    const platform::Text* text = app.Modal().errorModal.descText.Get();
    return text != nullptr ? text->GetText() : "<no text>";
}

bool DetailShown(AppTestHarness& app) {
    const platform::Button* button = app.Modal().errorModal.detailButton.Get();
    // A missing button counts as not shown, the same as an inactive one.
    return button != nullptr && button->GetObject().ActiveSelf();
}

}  // namespace

// Every row of the outcome table, each through a real exchange. An empty `dialog` means no
// dialog at all; the 400 rows come in the order they are tested.
TEST(RequestClassificationTest, ResponseCodeAndErrorRecordChooseTheDialog) {
    LoggedErrors::Expect("error request: ");
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string dialog;  // the error text shown; empty: none
    };
    // Order matters where a body fits two rows. The SMS row also carries error.emailexists, which
    // alone would be silent, yet its path wins and a dialog opens. The registration row also
    // carries the funds title, yet its path wins and nothing opens. The funds title is matched as
    // a part of the text, so the longer "Purchase refused: ..." title still counts.
    const Case cases[] = {
        {"404 unknown organization", 404, R"({"title":"Organization not found"})",
         "Такая организации не найдена"},
        {"404 other title", 404, R"({"title":"Not Found","path":"/api/v1/x"})",
         "Ошибка 404" + kTechnical},
        {"404 empty body", 404, "", "Ошибка 404" + kTechnical},
        {"400 SMS path before the silent rows", 400,
         R"({"path":"/api/v1/authenticate/sms/request","message":"error.emailexists"})",
         "Неправильно набран номер"},
        {"400 registration path before the funds row", 400,
         R"({"path":"/api/v1/register","title":"insufficient funds on balance!"})", ""},
        {"400 e-mail already used", 400, R"({"message":"error.emailexists","title":"x"})", ""},
        {"400 phone already used", 400, R"({"message":"error.user.phoneNumberAlreadyUsed"})", ""},
        {"400 funds inside a longer title", 400,
         R"({"title":"Purchase refused: insufficient funds on balance! 5 < 10"})",
         "На балансе не достаточно средств"},
        {"400 funds as the whole title", 400, R"({"title":"insufficient funds on balance!"})",
         "На балансе не достаточно средств"},
        {"400 other", 400, R"({"title":"Bad Request","path":"/api/v1/profiles"})",
         "Ошибка 400" + kTechnical},
        {"400 not JSON", 400, "Bad Request", "Ошибка 400" + kTechnical},
        {"400 a JSON array", 400, R"([{"path":"/api/v1/register"}])", "Ошибка 400" + kTechnical},
        {"401", 401, R"({"title":"Unauthorized"})", "Ошибка 401\n Пожалуйста, авторизуйтесь"},
        {"403", 403, "{}", "Ошибка 403\n Нет доступа"},
        {"413", 413, "", "Ошибка 413\n Слишком большой файл"},
        {"429", 429, "{}", "Ошибка 429\n Повторите попытку через 2 минуты"},
        {"500", 500, R"({"title":"Internal Server Error"})", "Ошибка 500" + kTechnical},
        {"502 HTML body", 502, "<html><body><h1>502 Bad Gateway</h1></body></html>",
         "Ошибка 502" + kTechnical},
        {"418 any other code", 418, "{}", "Ошибка 418" + kTechnical},
    };
    ScriptedHttpServer server;
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    // A known token is stored up front so that the check at the end of each row can tell whether a
    // failure, the 401 included, touched it.
    platform::CredentialStore::Instance().SetString("token", "kept-token");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows all call the SMS endpoint, so the path that decides a 400 is the one named in
        // the error body, not the URL requested. A body starting with <html> is sent as text/html,
        // and the others, the empty one included, as JSON.
        server.Script(
            "/api/v1/authenticate/sms/request",
            {c.status, c.body, c.body.rfind("<html>", 0) == 0 ? "text/html" : "application/json"});
        // The app is shared by the rows. Without this, a dialog left by the previous row would
        // still be up when a silent row checks for none.
        app.Modal().HideUI();
        // Log lines pile up over the rows, so only the growth since this point belongs to the
        // current one.
        const std::size_t errorsBefore = app.ErrorLines().size();
        std::optional<bool> outcome;
        int calls = 0;
        app.Start(RequestAPI::SendPhone(PhoneRequest("+79990001122"), [&](bool ok) {
            outcome = ok;
            ++calls;
        }));
        ASSERT_TRUE(app.StepUntil([&] { return outcome.has_value(); }));
        // Two more frames give a late dialog or a second completion call the chance to appear
        // before the checks.
        app.StepFrames(2);

        // Comparing the optional itself also fails when no value was set, since an empty optional
        // is not equal to false.
        EXPECT_EQ(outcome, false);
        EXPECT_EQ(calls, 1);
        if (c.dialog.empty()) {
            EXPECT_EQ(app.ShownDialog(), "");
        } else {
            EXPECT_EQ(app.ShownDialog(), "errorModal");
            EXPECT_EQ(Desc(app), c.dialog);
            // The technical detail is the response text as received (a development build).
            ASSERT_TRUE(app.Modal().errorModal.detailText);
            EXPECT_EQ(app.Modal().errorModal.detailText->GetText(), c.body);
            EXPECT_TRUE(DetailShown(app));
        }
        const std::vector<std::string> errors = app.ErrorLines();
        // Exactly one line is logged per failure, also for the rows without a dialog: silence
        // towards the user does not mean silence in the log.
        ASSERT_EQ(errors.size(), errorsBefore + 1);
        EXPECT_EQ(errors.back(), "error request: " + c.body);
        // No failure signs the user out.
        EXPECT_EQ(platform::CredentialStore::Instance().GetString("token"), "kept-token");
    }
}

TEST(RequestClassificationTest, SuccessAndUnreadableSuccessShowNothing) {
    ScriptedHttpServer server;
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    // For this endpoint the status alone decides. An empty body and a broken one count as success
    // just like "{}", and nothing is logged for them.
    for (const std::string& body : {std::string("{}"), std::string(""), std::string("<html>")}) {
        SCOPED_TRACE(body);
        server.Script("/api/v1/authenticate/sms/request", {200, body, "text/html"});
        std::optional<bool> outcome;
        app.Start(RequestAPI::SendPhone(PhoneRequest("+7"), [&](bool ok) { outcome = ok; }));
        ASSERT_TRUE(app.StepUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(outcome, true);
        EXPECT_EQ(app.ShownDialog(), "");
    }
    EXPECT_TRUE(app.ErrorLines().empty());
}

TEST(RequestClassificationTest, ReleaseBuildShowsNoTechnicalDetail) {
    LoggedErrors::Expect("error request: ");
    ScriptedHttpServer server;
    server.SetDefault({500, R"({"title":"Internal Server Error","path":"/api/v1/bundles"})"});
    AppTestHarness app;
    // The second argument false selects the release behaviour. The other tests leave it out and
    // get the development build, where the detail is visible.
    app.UseBackend(server.BaseUrl(), false);
    bool done = false;
    app.Start(RequestAPI::GetBundles([&](auto) { done = true; }));
    ASSERT_TRUE(app.StepUntil([&] { return done; }));
    EXPECT_EQ(app.ShownDialog(), "errorModal");
    EXPECT_EQ(Desc(app), "Ошибка 500" + kTechnical);
    EXPECT_FALSE(DetailShown(app));
    // The detail text object still exists in a release build and is only inactive, so it is
    // checked for presence first and then for being hidden.
    ASSERT_TRUE(app.Modal().errorModal.detailText);
    EXPECT_FALSE(app.Modal().errorModal.detailText->GetObject().ActiveSelf());
}

// Nothing listens on the backend's port: the no-connection dialog, the failure value at
// once, and a retry that runs on the persistent host after the caller's screen is gone.
TEST(RequestClassificationTest, NoConnectionOffersARetryThatCompletesAgain) {
    LoggedErrors::Expect("error request: ");
    // The port is kept in a variable because the server started later must listen on this very
    // one.
    const int port = ScriptedHttpServer::UnusedPort();
    AppTestHarness app;
    app.UseBackend("http://127.0.0.1:" + std::to_string(port));
    // Each completion call adds an entry, so the failure of the first attempt and the result of
    // the retry can be told apart by position.
    std::vector<std::optional<ProfileModel>> results;
    app.Start(RequestAPI::GetProfile([&](std::optional<ProfileModel> p) { results.push_back(p); }));
    ASSERT_TRUE(app.StepUntil([&] { return results.size() == 1; }));
    EXPECT_FALSE(results[0].has_value());
    EXPECT_EQ(app.ShownDialog(), "noConnectionModal");

    ScriptedHttpServer server(port);
    // The retry goes to the address set at the start. On another port the server would never hear
    // it and the wait below would run out.
    ASSERT_EQ(server.Port(), port);
    server.Script("/api/v1/profiles/current",
                  {200, R"({"id":9007199254740993,"fullName":"Анна"})"});
    // The screen that asked is gone; the retry does not depend on it.
    app.Screen().SetActive(false);
    AppTestHarness::Click(app.Modal().noConnectionModal.checkButtoon);
    // The dialog closes on the click itself, before the retry has been answered.
    EXPECT_EQ(app.ShownDialog(), "");
    ASSERT_TRUE(app.StepUntil([&] { return results.size() == 2; }));
    ASSERT_TRUE(results[1].has_value());
    // This id is 2^53 + 1. Read through a double it would become 9007199254740992, so the check
    // proves that it stays an integer all the way.
    EXPECT_EQ(results[1]->id, 9007199254740993LL);
    EXPECT_EQ(results[1]->fullName, "Анна");
    // The first attempt found no listener, so the retry is the one request the server has seen.
    EXPECT_EQ(server.Count(), 1u);
    EXPECT_EQ(server.Last().target, "/api/v1/profiles/current");
}

TEST(RequestClassificationTest, BackOnNoConnectionClosesWithoutRetrying) {
    LoggedErrors::Expect("error request: ");
    const int port = ScriptedHttpServer::UnusedPort();
    AppTestHarness app;
    app.UseBackend("http://127.0.0.1:" + std::to_string(port));
    int calls = 0;
    app.Start(RequestAPI::GetBundles([&](auto) { ++calls; }));
    ASSERT_TRUE(app.StepUntil([&] { return calls == 1; }));
    ASSERT_EQ(app.ShownDialog(), "noConnectionModal");
    app.PressBack();
    EXPECT_EQ(app.ShownDialog(), "");
    // A retry started by mistake would fail quickly and call the completion again, and this wait
    // leaves time for that to show.
    app.StepFor(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(platform::HttpClient::Instance().InFlight(), 0u);
}

TEST(RequestClassificationTest, TaskOfADeactivatedHostNeverCompletes) {
    ScriptedHttpServer server;
    // The answer is held back for 0.3 seconds, which leaves a gap between the arrival of the
    // request and its completion.
    server.SetDefault({200, R"({"id":1})", "application/json", {}, 0.3});
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    bool called = false;
    app.Start(RequestAPI::GetProfile([&](auto) { called = true; }));
    // Waiting for the arrival makes sure that the host is switched off while the request is under
    // way, not before it was sent.
    ASSERT_TRUE(app.StepUntil([&] { return server.Count() == 1; }));
    app.Screen().SetActive(false);
    // Twice the answer's delay, so the response has had time to come in and the missing call is
    // not just a matter of waiting too briefly.
    app.StepFor(0.6);
    EXPECT_FALSE(called);
    EXPECT_EQ(app.ShownDialog(), "");
}
