#include <gtest/gtest.h>

#include <string>

#include "auth/LoginState.h"
#include "auth/SendCodeState.h"
#include "auth/SendCodeUI.h"
#include "auth/SendPromoState.h"
#include "backend/RequestAPI.h"
#include "data/AuthorizationApiDelegate.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/LoaderState.h"

namespace {

const std::string kValidate = "/api/v1/authenticate/sms/validate";

// The sign-in scene's code screen with the loader behind it, on the code sent to a phone.
class CodeScreen {
public:
    explicit CodeScreen(const std::string& backend) {
        app.UseBackend(backend);
        platform::Object& canvas = platform::UiFactory::Canvas("AuthCanvas", 0);
        canvas.SetActive(false);
        auto& controller = canvas.AddComponent<AuthorizationManagerUI>();
        canvas.AddComponent<AuthorizationApiDelegate>();
        controller.AddScreen<LoginState>(canvas);
        view = &controller.AddScreen<SendCodeState>(canvas);
        controller.AddScreen<SendPromoState>(canvas);
        controller.AddScreen<LoaderState>(canvas);
        controller.canvas = &canvas;
        controller.onPrepared = [] {
            AuthorizationManagerUI::menuManager->GoToScreenOfType<SendCodeState>(
                MakeParameters({std::string("+79990001122")}));
        };
        canvas.SetActive(true);
        app.StepFrames(3);
    }

    // Types the code and sends it; back on the code screen once the answer is in.
    void Send(const std::string& code) {
        view->inputField->SetText(code);
        AppTestHarness::Click(view->sendCodeButton);
        EXPECT_TRUE(app.StepUntil([&] { return view->GetObject().ActiveInHierarchy(); }));
        app.StepFrames(2);
    }

    std::string Dialog() {
        if (app.ShownDialog() != "errorModal") {
            return app.ShownDialog();
        }
        return app.Modal().errorModal.descText->GetText();
    }

    AppTestHarness app;
    SendCodeUI* view = nullptr;
};

}  // namespace

// «Неверный код!» is the server's refusal of the code only. A fault on the way keeps the
// request frame's own dialog and the code as typed, so the user can send it again.
TEST(SendCodeTest, OnlyARefusedCodeReadsAsAWrongCode) {
    LoggedErrors::Expect("error request: ");
    struct Case {
        const char* name;
        ScriptedHttpServer::Reply reply;
        std::string dialog;
        std::string codeAfter;
    };
    const std::string technical = RequestAPI::kTechnicalProblems;
    const Case cases[] = {
        {"a wrong code",
         {400, R"({"title":"Invalid code","errorKey":"codeinvalid"})"},
         SendCodeState::kWrongCode,
         ""},
        {"an expired code",
         {400, R"({"title":"The code has expired"})"},
         SendCodeState::kWrongCode,
         ""},
        {"a server failure",
         {500, R"({"title":"Internal Server Error"})"},
         "Ошибка 500" + technical,
         "4321"},
        {"a gateway's HTML",
         {502, "<html>Bad Gateway</html>", "text/html"},
         "Ошибка 502" + technical,
         "4321"},
        {"too many guesses", {429, "{}"}, "Ошибка 429\n Повторите попытку через 2 минуты", "4321"},
        {"an answer that is no JSON",
         {200, "<html>", "text/html"},
         RequestAPI::DataErrorMessage(),
         "4321"},
        {"an answer cut short",
         {.body = R"({"id_token":"abc"})", .cutAfter = 3},
         RequestAPI::DataErrorMessage(),
         "4321"},
    };
    ScriptedHttpServer server;
    CodeScreen screen(server.BaseUrl());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.app.Modal().HideUI();
        server.Script(kValidate, c.reply);
        screen.Send("4321");
        EXPECT_EQ(screen.Dialog(), c.dialog);
        EXPECT_EQ(screen.view->GetCode(), c.codeAfter);
        EXPECT_EQ(SendCodeState::phone, "+79990001122");
    }
}

// Without a connection the no-connection dialog stays with its retry, the code is kept, and
// the retry signs the user in.
TEST(SendCodeTest, NoConnectionKeepsTheCodeAndItsRetrySignsIn) {
    LoggedErrors::Expect("error request: ");
    const int port = ScriptedHttpServer::UnusedPort();
    CodeScreen screen("http://127.0.0.1:" + std::to_string(port));
    screen.Send("4321");
    EXPECT_EQ(screen.Dialog(), "noConnectionModal");
    EXPECT_EQ(screen.view->GetCode(), "4321");

    ScriptedHttpServer server(port);
    server.Script(kValidate, {200, R"({"id_token":"fresh"})"});
    server.Script("/api/v1/profiles/current", {200, R"({"id":3,"entryOrganizationId":0})"});
    AppTestHarness::Click(screen.app.Modal().noConnectionModal.checkButtoon);
    ASSERT_TRUE(screen.app.StepUntil([&] { return server.Count() == 2; }));
    EXPECT_EQ(server.Requests()[0].body,
              R"({"authCode":"4321","phoneNumber":"+79990001122","rememberMe":true})");
    // Signed in: the profile is held and the promo step is next.
    EXPECT_TRUE(screen.app.StepUntil([] {
        return SendPromoUI::Instance && SendPromoUI::Instance->GetObject().ActiveInHierarchy();
    }));
    EXPECT_EQ(screen.app.ProfileHolder().Id(), 3);
}
