/*
 * Exercises sign-in, registration and token checks over HTTP against a server started by the
 * fixture. SMS tests request a code, read it back through the admin endpoint and exchange it for a
 * token, while password tests register first and then authenticate. The tokens obtained are used
 * to fetch the profile, which shows which user a sign-in reached. Refusals are checked by status
 * and by the fields of the problem body. Time-dependent rules are passed by advancing the server's
 * own clock, so no test sleeps.
 */
#include "ServerFixture.h"

namespace {

class AccountsTest : public ServerFixture {};

TEST_F(AccountsTest, SmsSignInCreatesTheUserOnceAndIssuesWorkingTokens) {
    std::string first = SignInByPhone("+79161234567");
    ASSERT_FALSE(first.empty());
    Json profile = Profile(first);
    EXPECT_EQ(profile["phoneNumber"], "+79161234567");
    EXPECT_EQ(profile["status"], "PENDING_USER_CORRECTIONS");
    EXPECT_EQ(profile["uploads"], Json::array());
    EXPECT_EQ(profile["balance"], 200.0);
    // The id must exceed 2^33 = 8589934592, so it cannot fit a 32-bit integer and a reader that
    // narrows it would fail.
    EXPECT_GT(profile["id"].get<std::int64_t>(), std::int64_t{1} << 33);
    EXPECT_EQ(std::to_string(profile["billingAccountId"].get<std::int64_t>()).size(), 11u);

    // A second code for the same number is requested only after the SMS interval has passed on the
    // server's clock. The option is in seconds and the clock takes milliseconds.
    server->Clock().Advance(server->Options().smsIntervalSeconds * 1000LL);
    std::string second = SignInByPhone("+79161234567");
    EXPECT_NE(first, second);
    // Equal ids under different tokens show that the second sign-in found the existing user and
    // did not create another.
    EXPECT_EQ(Profile(second)["id"], profile["id"]);
    EXPECT_EQ(Profile(first)["id"], profile["id"]);  // the first token stays valid
}

TEST_F(AccountsTest, SmsRefusals) {
    auto malformed = Send("POST", "/api/v1/authenticate/sms/request", {{"phoneNumber", "8916"}});
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 400);
    Json error = Body(malformed);
    EXPECT_EQ(error["path"], "/api/v1/authenticate/sms/request");
    EXPECT_EQ(error["status"], 400);
    // These keys must be present in the error body whatever their values, so a client can read
    // them without testing for each.
    for (const char* key : {"entityName", "errorKey", "type", "title", "message", "fieldErrors"}) {
        EXPECT_TRUE(error.contains(key)) << key;
    }

    Send("POST", "/api/v1/authenticate/sms/request", {{"phoneNumber", "+79160000009"}});
    // The plus sign is written as %2B because a bare plus in a query string is commonly decoded as
    // a space.
    std::string code = Body(Get("/__admin/sms?phone=%2B79160000009"))["code"];
    // Picks a code that is sure to differ from the real one: "1111" if the real code is "0000",
    // otherwise "0000".
    std::string wrong = code == "0000" ? "1111" : "0000";
    auto refused =
        Send("POST", "/api/v1/authenticate/sms/validate",
             {{"authCode", wrong}, {"phoneNumber", "+79160000009"}, {"rememberMe", true}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_FALSE(Body(refused).contains("id_token"));
    EXPECT_EQ(Body(refused)["path"], "/api/v1/authenticate/sms/validate");

    // The right code is sent after a wrong one, so this also shows that one failed attempt does
    // not use the code up.
    auto accepted =
        Send("POST", "/api/v1/authenticate/sms/validate",
             {{"authCode", code}, {"phoneNumber", "+79160000009"}, {"rememberMe", true}});
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    auto reused = Send("POST", "/api/v1/authenticate/sms/validate",
                       {{"authCode", code}, {"phoneNumber", "+79160000009"}, {"rememberMe", true}});
    EXPECT_EQ(reused->status, 400) << "a code signs in once";
}

TEST_F(AccountsTest, RegistrationValidation) {
    // One refused registration. Field errors are listed in the order the server must return them,
    // and the error key is empty when the fields themselves are at fault.
    struct Case {
        const char* name;
        Json body;
        std::vector<std::pair<std::string, std::string>> fieldErrors;
        std::string errorKey;
    };
    // Each body breaks one rule at a time, apart from the case with two bad fields, which shows
    // that errors are collected and not cut off at the first. "a@b" must fail on size alone, so
    // its form counts as an e-mail. The taken address is sent in capitals to show that uniqueness
    // ignores case, and there the field list is empty and the key names the conflict.
    const std::vector<Case> cases = {
        {"short password",
         {{"email", "new@example.com"}, {"phoneNumber", "+79170000001"}, {"password", "abc"}},
         {{"password", "Size"}},
         ""},
        {"bad e-mail and phone",
         {{"email", "not-an-email"}, {"phoneNumber", "79170000001"}, {"password", "secret1"}},
         {{"email", "Email"}, {"phoneNumber", "Pattern"}},
         ""},
        {"short e-mail",
         {{"email", "a@b"}, {"phoneNumber", "+79170000001"}, {"password", "secret1"}},
         {{"email", "Size"}},
         ""},
        {"e-mail taken",
         {{"email", "DEMO@medlearn.local"},
          {"phoneNumber", "+79170000001"},
          {"password", "secret1"}},
         {},
         "emailexists"},
        {"phone taken",
         {{"email", "other@example.com"}, {"phoneNumber", "+79990000001"}, {"password", "secret1"}},
         {},
         "user.phoneNumberAlreadyUsed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Send("POST", "/api/v1/register", c.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        Json error = Body(result);
        EXPECT_EQ(error["path"], "/api/v1/register");
        EXPECT_EQ(error["errorKey"], c.errorKey);
        // The sizes must match before the loop indexes the returned array, hence the assertion
        // that stops the test.
        ASSERT_EQ(error["fieldErrors"].size(), c.fieldErrors.size());
        for (std::size_t i = 0; i < c.fieldErrors.size(); ++i) {
            EXPECT_EQ(error["fieldErrors"][i]["field"], c.fieldErrors[i].first);
            EXPECT_EQ(error["fieldErrors"][i]["message"], c.fieldErrors[i].second);
        }
    }
}

TEST_F(AccountsTest, RegisteredUserSignsInWithPasswordOnly) {
    // The address is registered in mixed case, then used and read back in lower case, so it has to
    // be normalised on the way in.
    auto registered = Send("POST", "/api/v1/register",
                           {{"email", "Nurse@Example.com"},
                            {"phoneNumber", "+79170000002"},
                            {"password", "пароль123"}});
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 201);
    EXPECT_FALSE(Body(registered).contains("id_token")) << "registration does not sign in";

    // The password differs in its last digit only. A failed password sign-in answers 401, unlike a
    // wrong SMS code, which answers 400.
    auto wrong =
        Send("POST", "/api/v1/authenticate",
             {{"username", "nurse@example.com"}, {"password", "пароль124"}, {"rememberMe", true}});
    EXPECT_EQ(wrong->status, 401);
    EXPECT_EQ(Body(wrong)["path"], "/api/v1/authenticate");

    auto right =
        Send("POST", "/api/v1/authenticate",
             {{"username", "nurse@example.com"}, {"password", "пароль123"}, {"rememberMe", true}});
    ASSERT_EQ(right->status, 200);
    Json profile = Profile(Body(right)["id_token"]);
    EXPECT_EQ(profile["email"], "nurse@example.com");
    EXPECT_EQ(profile["phoneNumber"], "+79170000002");

    // The password is kept only as a libsodium hash.
    auto database = Database::Open(dataDir / "medlearn.db");
    // Opens the server's database file directly, since no API answer would show how the password
    // is stored.
    ASSERT_TRUE(database);
    Statement stored = database->Prepare("SELECT password_hash FROM profiles WHERE email = ?");
    stored.Bind("nurse@example.com");
    ASSERT_TRUE(stored.Step());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // "$argon2id$" is how libsodium's encoded Argon2id hashes begin.
    EXPECT_EQ(stored.Text(0).rfind("$argon2id$", 0), 0u);
}

TEST_F(AccountsTest, ProtectedPathsNeedAValidBearerToken) {
    // An empty token and a malformed one must get the same 401 on each path, with a readable
    // problem body.
    for (const char* token : {"", "not-a-token"}) {
        for (const char* path : {"/api/v1/profiles/current", "/api/v1/sections?page=0",
                                 "/api/v1/bundles", "/api/v1/organizations"}) {
            auto result = Get(path, token);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 401) << path;
            EXPECT_EQ(Body(result)["status"], 401);
        }
    }
}

}  // namespace
