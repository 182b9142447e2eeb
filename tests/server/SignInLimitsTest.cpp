/*
 * Checks the limits on SMS codes, code guesses and passwords, per phone, per account and per
 * client address. The helpers wrap one request each, and StatusOf reduces a result to a number for
 * comparison. Time is moved on the server's own clock, so waits of minutes or an hour cost
 * nothing. Limits are mostly read from the server's options, so the tests follow changed defaults;
 * AddressLimitsTest lowers two of them to reach the address limits in a few requests.
 */
#include "ServerFixture.h"

namespace {

class SignInLimitsTest : public ServerFixture {
protected:
    httplib::Result RequestCode(const std::string& phone) {
        return Send("POST", "/api/v1/authenticate/sms/request", {{"phoneNumber", phone}});
    }
    httplib::Result CheckCode(const std::string& phone, const std::string& code) {
        return Send("POST", "/api/v1/authenticate/sms/validate",
                    {{"authCode", code}, {"phoneNumber", phone}, {"rememberMe", true}});
    }
    httplib::Result SignInByPassword(const std::string& email, const std::string& password) {
        return Send("POST", "/api/v1/authenticate",
                    {{"username", email}, {"password", password}, {"rememberMe", true}});
    }
    std::string CodeSentTo(const std::string& phone) {
        return Body(Get("/__admin/sms?phone=" + httplib::detail::encode_query_param(phone)))
            .value("code", "");
    }
    // Four digits that are not `code`, a different one for each `n`.
    static std::string WrongCode(const std::string& code, int n) {
        char text[8];
        std::snprintf(text, sizeof text, "%04d", n % 10000);
        // If n happens to give the real code, the next number is used: with code 0001, n = 1 gives
        // 0002. One step is enough, since neighbouring numbers always differ, and 9999 wraps to
        // 0000.
        return text == code ? WrongCode(code, n + 1) : std::string(text);
    }
    // The clock counts in milliseconds.
    void Advance(std::int64_t seconds) { server->Clock().Advance(seconds * 1000); }
    // Returns 0 when there was no response, so a dropped connection fails the comparison instead
    // of being dereferenced.
    static int StatusOf(const httplib::Result& result) { return result ? result->status : 0; }
};

// The attack that took a token in 7 seconds: ask for a code, guess, ask for a new one, guess
// again, as fast as the server answers. Here it runs for a minute of the server's time, guessing
// every code but the right one, then tries the right one.
TEST_F(SignInLimitsTest, TheCodeBruteForceFailsWithinItsFirstMinute) {
    const std::string phone = "+79160007007";
    int codesSent = 0;
    int guessesCompared = 0;
    int refused = 0;
    int tokens = 0;
    std::string code;
    for (int request = 0; request < 3000; ++request) {
        server->Clock().Advance(20);  // 3 000 requests over 60 seconds
        // One request in five asks for a code and the rest guess: 600 code requests and 2400
        // guesses in all.
        if (request % 5 == 0) {
            int status = StatusOf(RequestCode(phone));
            codesSent += status == 200;
            refused += status == 429;
            // Read again even after a refusal, so the guesses steer clear of the latest code sent.
            code = CodeSentTo(phone);
            continue;
        }
        auto answer = CheckCode(phone, WrongCode(code, request));
        // A 400 means the code was compared and found wrong, while a 429 means the request was
        // refused by a limit. The two are counted apart to show how many guesses really got
        // through.
        guessesCompared += StatusOf(answer) == 400;
        refused += StatusOf(answer) == 429;
        tokens += StatusOf(answer) == 200;
    }
    EXPECT_EQ(tokens, 0);
    EXPECT_EQ(codesSent, 1) << "one code per two minutes";
    EXPECT_EQ(guessesCompared, server->Options().guessesPerPhone);
    // With one code sent, 599 code requests are refused, plus 2400 guesses less the
    // guessesPerPhone compared. That is 2999 less the limit, so the bound holds for limits below
    // 99.
    EXPECT_GT(refused, 2900);
    auto right = CheckCode(phone, code);
    EXPECT_EQ(StatusOf(right), 429) << "past the limit even the right code is not compared";
    EXPECT_FALSE(Body(right).contains("id_token"));
    EXPECT_FALSE(right->get_header_value("Retry-After").empty());
    EXPECT_EQ(Body(right)["path"], "/api/v1/authenticate/sms/validate");
}

TEST_F(SignInLimitsTest, AUserWhoMistypesTwiceStillSignsIn) {
    const std::string phone = "+79160007008";
    ASSERT_EQ(StatusOf(RequestCode(phone)), 200);
    std::string code = CodeSentTo(phone);
    EXPECT_EQ(StatusOf(CheckCode(phone, WrongCode(code, 1))), 400);
    EXPECT_EQ(StatusOf(CheckCode(phone, WrongCode(code, 2))), 400);
    auto signedIn = CheckCode(phone, code);
    ASSERT_EQ(StatusOf(signedIn), 200);
    EXPECT_EQ(Profile(Body(signedIn)["id_token"])["phoneNumber"], phone);
}

TEST_F(SignInLimitsTest, CodesExpire) {
    const std::string phone = "+79160007009";
    ASSERT_EQ(StatusOf(RequestCode(phone)), 200);
    std::string code = CodeSentTo(phone);
    // Moves exactly one lifetime ahead, so a code already counts as expired at the end of its
    // lifetime, not just after it.
    Advance(server->Options().codeLifetimeSeconds);
    auto expired = CheckCode(phone, code);
    EXPECT_EQ(StatusOf(expired), 400) << "a refused code, which the client shows as such";
    EXPECT_EQ(Body(expired)["errorKey"], "codeexpired");

    // Accepted because the time just skipped also covers the interval between codes. The new code
    // must work even though the old one expired.
    ASSERT_EQ(StatusOf(RequestCode(phone)), 200);
    EXPECT_EQ(StatusOf(CheckCode(phone, CodeSentTo(phone))), 200);
}

TEST_F(SignInLimitsTest, CodeRequestsAreLimitedPerPhone) {
    const std::string phone = "+79160007010";
    const ServerOptions& limits = server->Options();
    ASSERT_EQ(StatusOf(RequestCode(phone)), 200);
    auto tooSoon = RequestCode(phone);
    ASSERT_EQ(StatusOf(tooSoon), 429);
    int retryAfter = std::atoi(tooSoon->get_header_value("Retry-After").c_str());
    EXPECT_LE(retryAfter, limits.smsIntervalSeconds);
    // The ten seconds of slack allow for time passing between the two requests: with an interval
    // of 120, anything from 110 to 120 is accepted.
    EXPECT_GE(retryAfter, limits.smsIntervalSeconds - 10) << "the rest of the two minutes";
    EXPECT_EQ(Body(tooSoon)["status"], 429);
    // Starts at 1 because one code was sent above. The refused request in between does not use up
    // the allowance, or the last request of this loop would fail.
    for (int sent = 1; sent < limits.smsPerPhone; ++sent) {
        Advance(limits.smsIntervalSeconds);
        EXPECT_EQ(StatusOf(RequestCode(phone)), 200) << "code " << sent + 1;
    }
    // Waiting out the interval first leaves the count per phone as the only reason for the
    // refusal.
    Advance(limits.smsIntervalSeconds);
    EXPECT_EQ(StatusOf(RequestCode(phone)), 429) << "the hour's codes are used up";
    // A full window puts all earlier codes outside it, so the count starts again.
    Advance(limits.limitWindowSeconds);
    EXPECT_EQ(StatusOf(RequestCode(phone)), 200);
}

TEST_F(SignInLimitsTest, PasswordGuessesAreLimitedPerAccount) {
    auto registered = Send("POST", "/api/v1/register",
                           {{"email", "guarded@example.com"},
                            {"phoneNumber", "+79160007011"},
                            {"password", "right-one"}});
    ASSERT_EQ(StatusOf(registered), 201);
    // Uses up the whole allowance with wrong passwords. Each is still answered 401, so the limit
    // applies from the next attempt on.
    for (int i = 0; i < server->Options().passwordAttempts; ++i) {
        EXPECT_EQ(StatusOf(SignInByPassword("guarded@example.com", "wrong" + std::to_string(i))),
                  401);
    }
    // The password is right here, so the 429 shows that the limit is checked before the password
    // can let anyone in.
    EXPECT_EQ(StatusOf(SignInByPassword("Guarded@Example.com", "right-one")), 429)
        << "the account is counted whatever the case of its e-mail";
    Advance(server->Options().limitWindowSeconds);
    EXPECT_EQ(StatusOf(SignInByPassword("guarded@example.com", "right-one")), 200);
}

class AddressLimitsTest : public SignInLimitsTest {
protected:
    // SetUp calls this before it creates the server, so the lowered limits hold from the first
    // request.
    void Configure(ServerOptions& options) override {
        options.smsPerAddress = 3;
        options.attemptsPerAddress = 4;
    }
};

TEST_F(AddressLimitsTest, OneClientAddressIsLimitedAcrossPhonesAndAccounts) {
    // Each phone asks once, so no limit per phone can be the cause when the fourth request is
    // refused.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StatusOf(RequestCode("+7916000710" + std::to_string(i))), 200);
    }
    EXPECT_EQ(StatusOf(RequestCode("+79160007109")), 429) << "a fourth phone from one address";

    // The first of four failures; the three accounts below add the rest. Each phone or account
    // fails only once, so only the shared address count can reach its limit of 4.
    EXPECT_EQ(StatusOf(CheckCode("+79160007100", WrongCode(CodeSentTo("+79160007100"), 0))), 400);
    for (const char* account : {"a@example.com", "b@example.com", "c@example.com"}) {
        EXPECT_EQ(StatusOf(SignInByPassword(account, "guess")), 401);
    }
    // The code is the right one for a phone with no failures of its own, and it is still refused.
    EXPECT_EQ(StatusOf(CheckCode("+79160007101", CodeSentTo("+79160007101"))), 429)
        << "four failures from this address, codes and passwords together";
}

}  // namespace
