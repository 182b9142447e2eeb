#pragma once

#include <filesystem>
#include <functional>

#include "Accounts.h"
#include "Call.h"
#include "FaultScript.h"
#include "Profiles.h"
#include "Reply.h"
#include "RequestLog.h"

// The test controls under /__admin/ (the router lets only loopback callers in).
class Admin {
public:
    Admin(Accounts& accounts, Profiles& profiles, FaultScript& faults, RequestLog& log,
          std::function<bool()> reset, std::filesystem::path demoVideo);

    // {"ok":true,"demoVideo":B}: B once the demo video (made in the background) is there.
    Reply Health(const Call& call);
    Reply Sms(const Call& call);
    Reply FindProfile(const Call& call);
    Reply PatchProfile(const Call& call);
    // Signs the profile out on every device: all its tokens stop working at once.
    Reply RevokeTokens(const Call& call);
    Reply AddFault(const Call& call);
    Reply ClearFaults(const Call& call);
    Reply Requests(const Call& call);
    Reply Reset(const Call& call);

    // "+7999..." arrives as " 7999..." when a client leaves the plus unencoded in a query.
    static std::string NormalizePhone(std::string phone);

private:
    Accounts& accounts;
    Profiles& profiles;
    FaultScript& faults;
    RequestLog& log;
    std::function<bool()> reset;
    std::filesystem::path demoVideo;
};
