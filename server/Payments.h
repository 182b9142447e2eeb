#pragma once

#include <string>

#include "Call.h"
#include "Database.h"
#include "Profiles.h"
#include "Reply.h"
#include "ShopCredentials.h"

// The payment provider stand-in: payments created by the shop, confirmed or cancelled on our
// own confirmation page; a confirmed payment credits the bundle's coins.
class Payments {
public:
    Payments(Database& db, Profiles& profiles, ShopCredentials credentials);

    Reply Create(const Call& call);
    Reply Get(const Call& call, const std::string& id);
    Reply ConfirmationPage(const Call& call, const std::string& id);
    Reply Decide(const Call& call, const std::string& id, bool pay);

    Reply AdminList(const Call& call);
    Reply AdminDecide(const Call& call, const std::string& id, bool pay);

private:
    // The payment's record, or none.
    std::optional<Json> ToJson(const std::string& id, const std::string& baseUrl);
    // Moves a pending payment on; the coins are credited exactly once.
    std::optional<std::string> Settle(const std::string& id, bool pay);
    static Reply ProviderError(int status, const std::string& code, const std::string& description,
                               const std::string& parameter = "");

    Database& db;
    Profiles& profiles;
    ShopCredentials credentials;
};
