#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Call.h"
#include "Database.h"
#include "Profiles.h"
#include "Reply.h"
#include "ServerClock.h"
#include "ServerOptions.h"
#include "SlidingWindow.h"

// Sign-in by SMS code or e-mail and password, registration, and the bearer tokens. Codes and
// passwords cannot be guessed at speed: requests and failures are counted per phone, account
// and client address, and refused with 429 past the options' limits.
class Accounts {
public:
    Accounts(Database& db, Profiles& profiles, const ServerOptions& options,
             const ServerClock& clock);

    Reply RequestSms(const Call& call);
    Reply ValidateSms(const Call& call);
    Reply Authenticate(const Call& call);
    Reply Register(const Call& call);

    // The profile whose bearer token the request carries, while the token lives.
    std::optional<std::int64_t> Caller(const httplib::Request& request);
    std::optional<std::string> IssueToken(std::int64_t profileId, bool rememberMe);
    // Signs the profile out everywhere; the number of tokens revoked.
    int RevokeTokens(std::int64_t profileId);
    // Gives tokens of an older database, which had no expiry, the longest lifetime.
    bool ExpireOldTokens();

    std::optional<std::string> LastSmsCode(const std::string& phone) const;
    // Codes and every count of requests and failures.
    void ForgetSmsCodes();

    static bool IsPhoneNumber(const std::string& phone);
    static bool IsEmail(const std::string& email);

private:
    struct SmsCode {
        std::string code;
        std::int64_t sentAtMs = 0;
        int failedAttempts = 0;
        bool used = false;
    };

    // 429 with the wait in Retry-After.
    static Reply TooManyRequests(const std::string& path, std::int64_t waitMs);

    Database& db;
    Profiles& profiles;
    const ServerOptions& options;
    const ServerClock& clock;
    std::map<std::string, SmsCode> smsCodes;
    SlidingWindow codesByPhone;
    SlidingWindow codesByAddress;
    SlidingWindow wrongCodesByPhone;
    SlidingWindow wrongPasswordsByAccount;
    SlidingWindow failuresByAddress;
};
