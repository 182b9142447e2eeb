/*
 * Covers signing in and registering through RequestAPI against a scripted server. The sign-in part
 * follows the "token" entry of the credential store, which is shared by the whole process and
 * therefore set or deleted before each check. The registration part follows a refusal on its two
 * ways: into the list of field errors handed to the caller, and into the choice between a dialog
 * and silence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/RequestAPI.h"
#include "dialogs/ModalUI.h"
#include "platform/store/CredentialStore.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

namespace {

std::string StoredToken() {
    auto& store = platform::CredentialStore::Instance();
    // Asking for the key first keeps a missing token apart from one stored as an empty string.
    return store.HasKey("token") ? store.GetString("token") : "<none>";
}

}  // namespace

// Only a successful sign-in writes the token; failures and other endpoints leave it alone.
TEST(RequestSignInTest, TokenIsStoredOnlyBySuccessfulSignIn) {
    LoggedErrors::Expect("error request: ");
    struct Case {
        const char* name;
        bool email;  // SendEmailAndPassword, else VerifyCode
        int status;
        std::string body;
        bool ok;
        std::string token;  // stored afterwards
    };
    // "earlier" is the token put in place before each row, so finding it afterwards means that
    // nothing was written. A 200 whose body cannot be read is a failed sign-in here, because there
    // is no id_token to take from it.
    const Case cases[] = {
        {"code accepted", false, 200, R"({"id_token":"tok-sms","other":"x"})", true, "tok-sms"},
        {"code refused", false, 400, R"({"title":"Invalid code","path":"/api/v1/x"})", false,
         "earlier"},
        {"code answer unreadable", false, 200, "<html>", false, "earlier"},
        {"password accepted", true, 200, R"({"id_token":"tok-mail"})", true, "tok-mail"},
        {"password refused", true, 401, R"({"title":"Unauthorized"})", false, "earlier"},
    };
    ScriptedHttpServer server;
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every row, since an accepted sign-in before it has replaced the token.
        platform::CredentialStore::Instance().SetString("token", "earlier");
        server.SetDefault({c.status, c.body});
        std::optional<bool> outcome;
        std::string tokenWhenCalled;
        // Reads the store from inside the completion, which is the only moment that shows whether
        // the token was written before or after the caller is told.
        const auto completion = [&](bool ok) {
            outcome = ok;
            tokenWhenCalled = StoredToken();
        };
        if (c.email) {
            app.Start(
                RequestAPI::SendEmailAndPassword(LoginRequest("a@b.ru", "secret"), completion));
        } else {
            app.Start(RequestAPI::VerifyCode(CodeRequest("1234", "+79990001122"), completion));
        }
        ASSERT_TRUE(app.StepUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(outcome, c.ok);
        EXPECT_EQ(StoredToken(), c.token);
        // Stored before the completion runs, so the caller's next request carries it.
        EXPECT_EQ(tokenWhenCalled, c.token);
    }

    // Neither the registration nor a profile fetch signs anyone in.
    platform::CredentialStore::Instance().DeleteKey("token");
    // The same answer serves both calls below. It carries an id_token on purpose, so that an
    // endpoint storing whatever token it sees would be caught.
    server.SetDefault({200, R"({"id_token":"not-for-storing","id":3})"});
    std::optional<RegisterResponse> registered;
    app.Start(RequestAPI::SendRegisterModel(RegisterRequest("a@b.ru", "+7", "pw"),
                                            [&](RegisterResponse r) { registered = r; }));
    bool fetched = false;
    app.Start(RequestAPI::GetProfile([&](auto) { fetched = true; }));
    // Both tasks are started before either is waited for, so the check must not depend on which
    // one finishes first.
    ASSERT_TRUE(app.StepUntil([&] { return registered.has_value() && fetched; }));
    EXPECT_TRUE(registered->isOk);
    EXPECT_TRUE(registered->fieldClientError.empty());
    // With the key deleted beforehand, any write at all would show, whatever its value.
    EXPECT_EQ(StoredToken(), "<none>");
}

TEST(RequestSignInTest, RegistrationRefusalsBecomeFieldErrors) {
    LoggedErrors::Expect("error request: ");
    using Type = FieldClientError::ErrorType;
    struct Case {
        const char* name;
        std::string body;
        // The field names and kinds expected, in the order in which the caller must receive them.
        std::vector<std::pair<std::string, Type>> errors;
    };
    // Two sources feed the list. Entries of fieldErrors come first, in the order sent: Size stays
    // Size, while Email and Pattern both become NotValid. A known errorKey then adds one Busy
    // entry for its field, so a bad e-mail with a taken phone gives two errors. A body that is no
    // record gives an empty list, and the registration still counts as refused.
    const Case cases[] = {
        {"e-mail taken",
         R"({"errorKey":"emailexists","message":"error.emailexists"})",
         {{"email", Type::Busy}}},
        {"phone taken",
         R"({"errorKey":"user.phoneNumberAlreadyUsed","message":"error.user.phoneNumberAlreadyUsed"})",
         {{"phoneNumber", Type::Busy}}},
        {"field errors in order",
         R"({"path":"/api/v1/register","fieldErrors":[)"
         R"({"objectName":"r","field":"password","message":"Size"},)"
         R"({"objectName":"r","field":"email","message":"Email"}]})",
         {{"password", Type::Size}, {"email", Type::NotValid}}},
        {"field errors then the taken phone",
         R"({"path":"/api/v1/register","errorKey":"user.phoneNumberAlreadyUsed",)"
         R"("fieldErrors":[{"field":"email","message":"Pattern"}]})",
         {{"email", Type::NotValid}, {"phoneNumber", Type::Busy}}},
        {"no error record", "Bad Request", {}},
    };
    ScriptedHttpServer server;
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("/api/v1/register", {400, c.body});
        app.Modal().HideUI();
        std::optional<RegisterResponse> response;
        app.Start(RequestAPI::SendRegisterModel(RegisterRequest("a@b.ru", "+7", "pw"),
                                                [&](RegisterResponse r) { response = r; }));
        ASSERT_TRUE(app.StepUntil([&] { return response.has_value(); }));
        EXPECT_FALSE(response->isOk);
        std::vector<std::pair<std::string, Type>> got;
        // FieldClientError is reduced to pairs so that the whole list can be compared at once, its
        // length and order included.
        for (const FieldClientError& error : response->fieldClientError) {
            got.emplace_back(error.field, error.type);
        }
        EXPECT_EQ(got, c.errors);
    }
    // The registration screen shows these itself; the record-bearing refusals open no dialog.
    server.Script("/api/v1/register", {400, R"({"errorKey":"emailexists","message":"x"})"});
    std::optional<RegisterResponse> silent;
    app.Modal().HideUI();
    app.Start(RequestAPI::SendRegisterModel(RegisterRequest("a@b.ru", "+7", "pw"),
                                            [&](RegisterResponse r) { silent = r; }));
    ASSERT_TRUE(app.StepUntil([&] { return silent.has_value(); }));
    // The dialog is chosen by path and message, whereas the field error comes from errorKey. This
    // body has the key but neither a path nor a message known to be silent, so a dialog opens.
    EXPECT_EQ(app.ShownDialog(), "errorModal");  // not the register path nor a known message
    server.Script("/api/v1/register",
                  {400, R"({"path":"/api/v1/register","errorKey":"emailexists"})"});
    // Without the reset the value of the previous call would end the wait below at once, before
    // the new answer arrived.
    silent.reset();
    app.Modal().HideUI();
    app.Start(RequestAPI::SendRegisterModel(RegisterRequest("a@b.ru", "+7", "pw"),
                                            [&](RegisterResponse r) { silent = r; }));
    ASSERT_TRUE(app.StepUntil([&] { return silent.has_value(); }));
    EXPECT_EQ(app.ShownDialog(), "");
    // Staying silent does not lose the refusal: the caller still receives the taken e-mail as its
    // one field error.
    ASSERT_EQ(silent->fieldClientError.size(), 1u);
    EXPECT_EQ(silent->fieldClientError[0].field, "email");
}
