/*
 * Walks the launched application through signing in by SMS and by email, registering, and
 * restarting with a stored token, all against a running server. The application is a separate
 * process that changes screens in its own time, so tests wait for a named object or a text before
 * relying on it. Answers go through ExpectOk, which does not stop the test, so one missed wait can
 * be followed by further failures from the steps behind it.
 */
#include <fstream>

#include "AppServerFixture.h"

using AuthE2eTest = AppServerFixture;

TEST_F(AuthE2eTest, FreshStartShowsThePhoneScreenWithTheMaskedPrefix) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    // Each showing of the screen starts from an empty number.
    EXPECT_EQ(TextOf(*app, In("inputField", "LoginUI")), "");
    // Only the ten national digits are typed; the field's mask adds the prefix and punctuation, so
    // 9161234567 is shown as +7 (916) 123-45-67.
    ExpectOk(app->Type(In("inputField", "LoginUI"), "9161234567"));
    EXPECT_EQ(TextOf(*app, In("inputField", "LoginUI")), "+7 (916) 123-45-67");
    // The picture lies in the test's working directory, which TearDown keeps when the test has
    // failed.
    app->Screenshot(workDir / "login.png");
}

TEST_F(AuthE2eTest, SmsSignInGoesThroughThePromoStepIntoTheMainScene) {
    auto app = Launch();
    SignInBySms(*app, "9160000101");
    ExpectOk(app->WaitFor({{"active", Named("SendPromoUI")}}, 20));
    app->Screenshot(workDir / "promo.png");
    ExpectOk(app->Tap(Named("sendPromoButton")));
    ExpectOk(app->WaitFor({{"active", Named("TapBarMenu")}}, 20));
    // A new user has no document photo yet: the reminder is shown over the main scene.
    ExpectOk(app->WaitFor(
        {{"text", "Прикрепите фото документа или фото бейджа или селфи в халате"}}, 10));
    nlohmann::json keys = app->Send({{"cmd", "credential_keys"}});
    // Comparing the whole list also shows that signing in leaves no other key in the credential
    // store.
    EXPECT_EQ(keys["keys"], nlohmann::json::array({"token"}));
}

TEST_F(AuthE2eTest, AWrongCodeShowsItsDialogAndTheSamePhoneIsUsedAgain) {
    auto app = Launch();
    std::string phone = RequestCode(*app, "9160000102");
    // Serves as the wrong code only while the server has not issued 0000 to this phone.
    EnterCode(*app, "0000");
    ExpectOk(app->WaitFor({{"text", "Неверный код!"}}, 20));
    // The code screen stays active under the dialog, with its field emptied for another try.
    ExpectOk(app->WaitFor({{"active", Named("SendCodeUI")}}, 20));
    EXPECT_EQ(TextOf(*app, In("inputField", "SendCodeUI")), "");
    app->Send({{"cmd", "key"}, {"key", "back"}});  // closes the dialog, not the screen
    ExpectOk(app->WaitFor({{"active", Named("SendCodeUI")}}, 5));
    // The test requests no second code: the one sent to this phone must still be accepted after
    // the wrong attempt.
    auto code = server->LastSmsCode(phone);
    ASSERT_TRUE(code.has_value());
    EnterCode(*app, *code);
    ExpectOk(app->WaitFor({{"active", Named("SendPromoUI")}}, 20));
}

TEST_F(AuthE2eTest, EmailSignInLandsInTheMainScene) {
    // The password of the demo account is read from the server's data directory, so the test does
    // not depend on a fixed one.
    std::ifstream passwordFile(std::filesystem::path(server->DataDir()) / "demo-password");
    std::string password;
    std::getline(passwordFile, password);
    // A file that cannot be opened also leaves the string empty, so this check covers a missing
    // file too.
    ASSERT_FALSE(password.empty());

    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    ExpectOk(app->Tap(Named("loginUsingEmailButton")));
    ExpectOk(app->WaitFor({{"active", Named("LoginUsingEmailUI")}}, 5));
    ExpectOk(app->SetText(Named("emailField"), "demo@medlearn.local"));
    ExpectOk(app->SetText(Named("passwordField"), password));
    ExpectOk(app->Tap(In("loginButton", "LoginUsingEmailUI")));
    // The demo account already belongs to an organization: no promo step.
    ExpectOk(app->WaitFor({{"active", Named("TapBarMenu")}}, 20));
}

TEST_F(AuthE2eTest, AWrongPasswordShowsItsDialogOverTheEmailScreen) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    ExpectOk(app->Tap(Named("loginUsingEmailButton")));
    ExpectOk(app->SetText(Named("emailField"), "demo@medlearn.local"));
    ExpectOk(app->SetText(Named("passwordField"), "not-the-password"));
    ExpectOk(app->Tap(In("loginButton", "LoginUsingEmailUI")));
    ExpectOk(app->WaitFor({{"text", "Неверный логин или пароль!"}}, 20));
    ExpectOk(app->WaitFor({{"active", Named("LoginUsingEmailUI")}}, 5));
    // A refused sign-in keeps the typed address in its field.
    EXPECT_EQ(TextOf(*app, Named("emailField")), "demo@medlearn.local");
}

TEST_F(AuthE2eTest, ARegistrationForATakenEmailShowsTheInlineAlertAndNoDialog) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    ExpectOk(app->Tap(Named("registerUsingEmailButton")));
    ExpectOk(app->WaitFor({{"active", Named("RegisterUsingEmailUI")}}, 5));
    ExpectOk(app->SetText(Named("emailField"), "demo@medlearn.local"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("emailField")}}));
    ExpectOk(app->Type(Named("phoneField"), "9160000103"));
    ExpectOk(app->SetText(Named("passwordField"), "secret-pass"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("passwordField")}}));
    ExpectOk(app->Tap(Named("registerButton")));
    ExpectOk(app->WaitFor({{"text", "* Такой Email ужe зарегистрирован"}}, 20));
    ExpectOk(app->WaitFor({{"active", Named("RegisterUsingEmailUI")}}, 5));
    nlohmann::json modal = app->Get(Named("ModalUI"));
    // The dialog's object can be looked up while inactive. Taking true as the default makes an
    // answer without the "active" field fail the check instead of passing it.
    EXPECT_FALSE(modal["node"].value("active", true)) << "no dialog for a field error";
    app->Screenshot(workDir / "register-alert.png");
}

TEST_F(AuthE2eTest, ARegistrationThatSucceedsLeadsToTheEmailSignIn) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    ExpectOk(app->Tap(Named("registerUsingEmailButton")));
    // Unlike the demo address in the test above, this one must not belong to an existing account.
    ExpectOk(app->SetText(Named("emailField"), "new.nurse@example.ru"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("emailField")}}));
    ExpectOk(app->Type(Named("phoneField"), "9160000104"));
    ExpectOk(app->SetText(Named("passwordField"), "secret-pass"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("passwordField")}}));
    ExpectOk(app->Tap(Named("registerButton")));
    ExpectOk(app->WaitFor({{"text", "Вы успешно зарегистрированы!"}}, 20));
    ExpectOk(app->WaitFor({{"active", Named("LoginUsingEmailUI")}}, 5));
    // Registering is not signing in: no credential is stored, and the user still has to go through
    // the email screen.
    EXPECT_EQ(app->Send({{"cmd", "credential_keys"}})["keys"].size(), 0u);
}

TEST_F(AuthE2eTest, ARestartWithTheStoredTokenGoesThroughTheLoaderIntoTheMainScene) {
    // Both launches get this directory, so the token stored by the first is there for the second.
    std::filesystem::path data = workDir / "app-data";
    {
        auto first = Launch({}, data);
        SignInBySms(*first, "9160000105");
        ExpectMainScene(*first);
        // The first process has to end before the second one opens the same stores; the exit code
        // shows that it ended normally.
        EXPECT_EQ(first->Quit(), 0);
    }
    auto second = Launch({}, data);
    // Nothing signs in during this launch, so the main scene can be reached only with the stored
    // token.
    ExpectOk(second->WaitFor({{"active", Named("TapBarMenu")}}, 20));
}

TEST_F(AuthE2eTest, ATokenTheServerRefusesLeadsToThePhoneScreenWithThe401Dialog) {
    std::filesystem::path data = workDir / "app-data";
    // The application has not run yet, and opening a file for writing does not create its
    // directory.
    std::filesystem::create_directories(data);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its permissions change and the application starts.
    std::ofstream(data / "credentials.json") << R"({"token":"no-such-token"})";
    std::filesystem::permissions(
        data / "credentials.json",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto app = Launch({}, data);
    ExpectOk(app->WaitFor({{"text", "Ошибка 401\n Пожалуйста, авторизуйтесь"}}, 20));
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 5));
}

TEST_F(AuthE2eTest, OnTheIosPlayerThePromoStepIsSkipped) {
    auto app = Launch({"--platform", "ios"});
    // This helper ends once the code is typed and never taps sendPromoButton, so reaching the main
    // scene below is the application's own doing.
    SignInBySms(*app, "9160000106");
    // Elsewhere the promo step waits for its button; here the main scene comes by itself.
    ExpectOk(app->WaitFor({{"active", Named("TapBarMenu")}}, 20));
}
