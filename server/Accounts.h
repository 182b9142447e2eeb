#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Call.h"
#include "Database.h"
#include "Profiles.h"
#include "Reply.h"
#include "ServerOptions.h"

// Sign-in by SMS code or e-mail and password, registration, and the bearer tokens.
class Accounts {
public:
    Accounts(Database& db, Profiles& profiles, const ServerOptions& options);

    Reply RequestSms(const Call& call);
    Reply ValidateSms(const Call& call);
    Reply Authenticate(const Call& call);
    Reply Register(const Call& call);

    // The profile whose bearer token the request carries.
    std::optional<std::int64_t> Caller(const httplib::Request& request);
    std::optional<std::string> IssueToken(std::int64_t profileId);

    std::optional<std::string> LastSmsCode(const std::string& phone) const;
    void ForgetSmsCodes() { smsCodes.clear(); }

    static bool IsPhoneNumber(const std::string& phone);
    static bool IsEmail(const std::string& email);

private:
    struct SmsCode {
        std::string code;
        int failedAttempts = 0;
        bool used = false;
    };

    Database& db;
    Profiles& profiles;
    const ServerOptions& options;
    std::map<std::string, SmsCode> smsCodes;
};
