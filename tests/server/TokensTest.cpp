/*
 * Checks how long sign-in tokens last, how an admin call revokes them, and how tokens stored
 * without an expiry get one when the server opens the database. The first two run against the
 * fixture's server and move its clock instead of waiting. The upgrade test works on a database
 * file directly, with the server opened in between but not started.
 */
#include "ServerFixture.h"

namespace {

class TokensTest : public ServerFixture {
protected:
    // Does the same round trip as SignInByPhone, but rememberMe can be true, false or left out of
    // the request altogether when it is nullopt.
    std::string SignIn(const std::string& phone, std::optional<bool> rememberMe) {
        Send("POST", "/api/v1/authenticate/sms/request", {{"phoneNumber", phone}});
        std::string code =
            Body(Get("/__admin/sms?phone=" + httplib::detail::encode_query_param(phone)))["code"];
        Json request = {{"authCode", code}, {"phoneNumber", phone}};
        if (rememberMe) {
            request["rememberMe"] = *rememberMe;
        }
        return Body(Send("POST", "/api/v1/authenticate/sms/validate", request))
            .value("id_token", "");
    }
    int ProfileStatus(const std::string& token) {
        auto result = Get("/api/v1/profiles/current", token);
        return result ? result->status : 0;
    }
    void AdvanceSeconds(std::int64_t seconds) { server->Clock().Advance(seconds * 1000); }
};

TEST_F(TokensTest, ExpireAfterTheirLifetime) {
    struct Case {
        const char* name;
        std::optional<bool> rememberMe;
        std::int64_t lifetime;
    };
    const Case cases[] = {
        {"rememberMe true", true, 30 * 24 * 3600},
        {"rememberMe false", false, 24 * 3600},
        {"rememberMe left out", std::nullopt, 24 * 3600},
    };
    int phone = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string token = SignIn("+7916000800" + std::to_string(phone++), c.rememberMe);
        ASSERT_FALSE(token.empty());
        // Checks both sides of the boundary: valid 60 seconds before the end, refused once the
        // full lifetime has passed. For a day that is 86340 and then 86400 seconds.
        AdvanceSeconds(c.lifetime - 60);
        EXPECT_EQ(ProfileStatus(token), 200);
        AdvanceSeconds(60);
        auto expired = Get("/api/v1/profiles/current", token);
        EXPECT_EQ(expired->status, 401);
        EXPECT_EQ(Body(expired)["path"], "/api/v1/profiles/current");
    }
}

TEST_F(TokensTest, AnAdminCallRevokesEveryTokenOfAUser) {
    std::string phone = "+79160008101";
    std::string first = SignIn(phone, true);
    // A second code for the same phone is refused until the interval has passed, and without it
    // there would be no second token.
    AdvanceSeconds(server->Options().smsIntervalSeconds);
    std::string second = SignIn(phone, true);
    std::string other = SignIn("+79160008102", true);
    // The id has to be read before the revocation, because the first token no longer works after
    // it.
    std::int64_t id = Profile(first)["id"];

    auto revoked = Send("DELETE", "/__admin/profiles/" + std::to_string(id) + "/tokens", nullptr);
    ASSERT_EQ(revoked->status, 200);
    EXPECT_EQ(Body(revoked)["revoked"], 2);
    EXPECT_EQ(ProfileStatus(first), 401);
    EXPECT_EQ(ProfileStatus(second), 401);
    EXPECT_EQ(ProfileStatus(other), 200) << "other users stay signed in";
    // No profile has id 42, so the call answers 404 instead of reporting zero tokens revoked.
    EXPECT_EQ(Send("DELETE", "/__admin/profiles/42/tokens", nullptr)->status, 404);
}

TEST(TokensUpgradeTest, TokensOfAnOlderDatabaseGetTheLongestLifetime) {
    char pattern[] = "/tmp/medlearn-tokens-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    {
        // Creates a tokens table without an expires_at column and with one row created at second
        // 1000. The block closes this connection before the server opens the same file.
        auto old = Database::Open(dir / "medlearn.db");
        ASSERT_TRUE(old);
        ASSERT_TRUE(
            old->Exec("CREATE TABLE tokens(hash TEXT PRIMARY KEY, profile_id INTEGER NOT NULL, "
                      "created_at INTEGER NOT NULL);"
                      "INSERT INTO tokens VALUES('h', 1, 1000);"));
    }
    ServerOptions options;
    options.dataDir = dir;
    options.makeDemoVideo = false;
    {
        Server server(options);
        // Opening alone has to add the expiry; the server never listens. It is destroyed at the
        // end of the block, before the file is read again.
        ASSERT_TRUE(server.Open());
    }
    auto database = Database::Open(dir / "medlearn.db");
    Statement token = database->Prepare("SELECT expires_at FROM tokens WHERE hash = 'h'");
    ASSERT_TRUE(token.Step());
    // The lifetime counts from the stored creation time, not from the upgrade: with 30 days, 1000
    // + 2592000 = 2593000.
    EXPECT_EQ(token.Int(0), 1000 + options.rememberTokenLifetimeSeconds);
    std::filesystem::remove_all(dir);
}

}  // namespace
