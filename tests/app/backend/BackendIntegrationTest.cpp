/*
 * Walks one user through the client's requests against a started server: send the phone, try a
 * wrong code and then the right one, and read the profile, the sections and the progress. Each
 * request is started as a task, and the test steps frames until its callback has run. The order
 * matters, since the code exists only after the first request and the progress request needs the
 * profile's id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "backend/RequestAPI.h"
#include "platform/store/CredentialStore.h"
#include "support/ServerProcess.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

// The client against the real medlearn-server: SMS sign-in, the profile, the catalogue.
TEST(BackendIntegrationTest, SmsSignInThenProfileAndFirstSectionsPage) {
    LoggedErrors::Expect(R"(error request: {"entityName":"sms","errorKey":"codeinvalid")");
    if (!std::filesystem::exists(MEDLEARN_SERVER_BINARY)) {
        GTEST_SKIP() << "medlearn-server is not built";
    }
    ServerProcess server;
    ASSERT_TRUE(server.Running());
    // Declared after the server, so it is destroyed first and the client is gone before the server
    // object is.
    AppTestHarness app;
    app.UseBackend(server.BaseUrl());
    const std::string phone = "+79990001122";

    // Empty until the callback runs, which keeps "no answer yet" apart from an answer of false.
    std::optional<bool> sent;
    app.Start(RequestAPI::SendPhone(PhoneRequest(phone), [&](bool ok) { sent = ok; }));
    ASSERT_TRUE(app.StepUntil([&] { return sent.has_value(); }));
    ASSERT_EQ(sent, true);
    const std::optional<std::string> code = server.LastSmsCode(phone);
    ASSERT_TRUE(code.has_value());

    // A wrong code is refused and stores nothing.
    std::optional<bool> wrong;
    // Picks a code that is sure to differ from the real one: 0000, or 1111 when the real code is
    // 0000.
    app.Start(RequestAPI::VerifyCode(CodeRequest(*code == "0000" ? "1111" : "0000", phone),
                                     [&](bool ok) { wrong = ok; }));
    ASSERT_TRUE(app.StepUntil([&] { return wrong.has_value(); }));
    EXPECT_EQ(wrong, false);
    EXPECT_FALSE(platform::CredentialStore::Instance().HasKey("token"));
    // Closes the dialog left by the refusal, so the empty ShownDialog at the end speaks for the
    // later requests.
    app.Modal().HideUI();

    std::optional<bool> verified;
    app.Start(RequestAPI::VerifyCode(CodeRequest(*code, phone), [&](bool ok) { verified = ok; }));
    ASSERT_TRUE(app.StepUntil([&] { return verified.has_value(); }));
    ASSERT_EQ(verified, true);
    EXPECT_FALSE(platform::CredentialStore::Instance().GetString("token").empty());

    std::optional<ProfileModel> profile;
    // The profile itself may arrive empty, so a separate flag tells that the callback has run.
    bool fetched = false;
    app.Start(RequestAPI::GetProfile([&](std::optional<ProfileModel> p) {
        profile = p;
        fetched = true;
    }));
    ASSERT_TRUE(app.StepUntil([&] { return fetched; }));
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->phoneNumber, phone);
    EXPECT_NE(profile->id, 0);
    app.ProfileHolder().profile = *profile;

    std::optional<std::vector<SectionModel>> sections;
    bool paged = false;
    app.Start(RequestAPI::GetAllSections(
        [&](std::optional<std::vector<SectionModel>> s) {
            sections = s;
            paged = true;
        },
        0));
    ASSERT_TRUE(app.StepUntil([&] { return paged; }));
    ASSERT_TRUE(sections.has_value());
    ASSERT_FALSE(sections->empty());
    EXPECT_LE(sections->size(), 20u);
    EXPECT_FALSE(sections->front().title.empty());

    std::optional<ProgressModel> progress;
    bool read = false;
    app.Start(RequestAPI::GetProgress(profile->id, [&](std::optional<ProgressModel> p) {
        progress = p;
        read = true;
    }));
    ASSERT_TRUE(app.StepUntil([&] { return read; }));
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->profileId, profile->id);
    EXPECT_EQ(app.ShownDialog(), "");
}
