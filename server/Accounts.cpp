/*
 * Signs people in by SMS code or by password, registers accounts, and issues and checks the bearer
 * tokens that later requests carry. RequestSms stores a code per phone in memory, ValidateSms uses
 * it up, and both sign-in paths end in IssueToken, whose rows Caller looks up. Sliding windows
 * keyed by phone, account or client address are consulted before a code or password is compared;
 * failuresByAddress is shared by both paths. Codes and windows are timed in milliseconds by
 * SteadyMs, tokens in seconds by WallSeconds.
 */
#include "Accounts.h"

#include <algorithm>
#include <iostream>

#include "Crypto.h"
#include "ErrorBody.h"
#include "Utf8.h"

namespace {

// Failures allowed against one code. After the fifth, even the right digits are refused until a
// new code is requested.
constexpr int kMaxCodeAttempts = 5;

// Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top two bits are 10.
// "Я1" is the bytes D0 AF 31: AF is skipped and the count is 2.
std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

Reply TokenReply(const std::optional<std::string>& token, const std::string& path) {
    if (!token) {
        return ErrorBody{500, "Cannot issue a token", "", "", "", {}}.ToReply(path);
    }
    Json body = Json::object();
    body["id_token"] = *token;
    return Reply::WithJson(body);
}

}  // namespace

Accounts::Accounts(Database& db, Profiles& profiles, const ServerOptions& options,
                   const ServerClock& clock)
    : db(db),
      profiles(profiles),
      options(options),
      clock(clock),
      codesByPhone(options.limitWindowSeconds * 1000LL),
      codesByAddress(options.limitWindowSeconds * 1000LL),
      wrongCodesByPhone(options.limitWindowSeconds * 1000LL),
      wrongPasswordsByAccount(options.limitWindowSeconds * 1000LL),
      failuresByAddress(options.limitWindowSeconds * 1000LL) {}

Reply Accounts::TooManyRequests(const std::string& path, std::int64_t waitMs) {
    Reply reply =
        ErrorBody{429, "Too many attempts: try again later", "", "toomanyrequests", "", {}}.ToReply(
            path);
    // Rounded up so that a client waiting as told does not come back early: 1500 ms gives 2 s. A
    // wait of 0 would give 0, hence the minimum of 1.
    std::int64_t seconds = std::max<std::int64_t>(1, (waitMs + 999) / 1000);
    reply.headers.emplace_back("Retry-After", std::to_string(seconds));
    return reply;
}

// Clears more than the codes: all five windows go as well, including those for passwords and
// addresses.
void Accounts::ForgetSmsCodes() {
    smsCodes.clear();
    for (SlidingWindow* window : {&codesByPhone, &codesByAddress, &wrongCodesByPhone,
                                  &wrongPasswordsByAccount, &failuresByAddress}) {
        window->Clear();
    }
}

// Accepts a plus followed by 10 to 15 digits, without spaces or brackets, so a formatted number
// must be stripped before it is sent.
bool Accounts::IsPhoneNumber(const std::string& phone) {
    if (phone.size() < 11 || phone.size() > 16 || phone[0] != '+') {
        return false;
    }
    for (std::size_t i = 1; i < phone.size(); ++i) {
        if (phone[i] < '0' || phone[i] > '9') {
            return false;
        }
    }
    return true;
}

bool Accounts::IsEmail(const std::string& email) {
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    std::string domain = email.substr(at + 1);
    auto dot = domain.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= domain.size()) {
        return false;
    }
    for (char c : email) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';' || c == '<' ||
            c == '>' || c == '"') {
            return false;
        }
    }
    return true;
}

Reply Accounts::RequestSms(const Call& call) {
    const std::string path = "/api/v1/authenticate/sms/request";
    auto body = JsonText::Parse(call.request.body);
    std::string phone = body ? JsonText::String(*body, "phoneNumber").value_or("") : "";
    if (!IsPhoneNumber(phone)) {
        return ErrorBody{400,   "Invalid phone number",
                         "sms", "phoneinvalid",
                         "",    {ErrorBody::FieldError("phoneRequest", "phoneNumber", "Pattern")}}
            .ToReply(path);
    }
    const std::string& address = call.request.remote_addr;
    std::int64_t now = clock.SteadyMs();
    // A request refused by one of these three limits is not recorded, so retrying early does not
    // prolong the wait.
    if (codesByAddress.Count(address, now) >= options.smsPerAddress) {
        return TooManyRequests(path, codesByAddress.MsUntilOldestLeaves(address, now));
    }
    if (auto last = codesByPhone.Newest(phone, now);
        last && now - *last < options.smsIntervalSeconds * 1000LL) {
        // What is left of the interval: if it is 60 s and the last code went out 45 s ago, 15000
        // ms.
        return TooManyRequests(path, *last + options.smsIntervalSeconds * 1000LL - now);
    }
    if (codesByPhone.Count(phone, now) >= options.smsPerPhone) {
        return TooManyRequests(path, codesByPhone.MsUntilOldestLeaves(phone, now));
    }
    codesByPhone.Add(phone, now);
    codesByAddress.Add(address, now);
    SmsCode code;
    code.code = Crypto::RandomString(4, "0123456789");
    code.sentAtMs = now;
    // Replaces any earlier code for the phone, so only the latest one works. The wrongCodesByPhone
    // window is left alone, so a new code does not bring a new allowance of guesses.
    smsCodes[phone] = code;
    // Standing in for the SMS gateway: the code goes to the log for the person testing.
    std::cerr << "sms: code " << code.code << " sent to " << phone << std::endl;
    return Reply::WithJson(Json::object());
}

Reply Accounts::ValidateSms(const Call& call) {
    const std::string path = "/api/v1/authenticate/sms/validate";
    auto body = JsonText::Parse(call.request.body);
    std::string phone = body ? JsonText::String(*body, "phoneNumber").value_or("") : "";
    std::string typed = body ? JsonText::String(*body, "authCode").value_or("") : "";
    const std::string& address = call.request.remote_addr;
    std::int64_t now = clock.SteadyMs();
    // Past the limits nothing is compared, so a right guess among many tells nothing.
    if (wrongCodesByPhone.Count(phone, now) >= options.guessesPerPhone) {
        return TooManyRequests(path, wrongCodesByPhone.MsUntilOldestLeaves(phone, now));
    }
    if (failuresByAddress.Count(address, now) >= options.attemptsPerAddress) {
        return TooManyRequests(path, failuresByAddress.MsUntilOldestLeaves(address, now));
    }
    auto sent = smsCodes.find(phone);
    bool expired = sent != smsCodes.end() &&
                   now - sent->second.sentAtMs >= options.codeLifetimeSeconds * 1000LL;
    // `sent` may be dereferenced only after the end() test, which is why that test comes first in
    // the chain.
    bool valid = sent != smsCodes.end() && !sent->second.used && !expired &&
                 sent->second.failedAttempts < kMaxCodeAttempts &&
                 Crypto::ConstantTimeEquals(sent->second.code, typed);
    if (!valid) {
        // A failure counts in up to three places: on the code, by phone and by address. A phone
        // that was never sent a code still counts in the last two.
        if (sent != smsCodes.end()) {
            ++sent->second.failedAttempts;
        }
        wrongCodesByPhone.Add(phone, now);
        failuresByAddress.Add(address, now);
        if (expired) {
            return ErrorBody{400, "The code has expired", "sms", "codeexpired", "", {}}.ToReply(
                path);
        }
        return ErrorBody{400, "Invalid code", "sms", "codeinvalid", "", {}}.ToReply(path);
    }
    // Marked used before the profile and token are made, so if either fails with a 500 a new code
    // must be requested. The phone's wrong guesses are forgotten but the address's are kept, so
    // one success does not clear failures on other accounts from there.
    sent->second.used = true;
    wrongCodesByPhone.Forget(phone);
    auto profileId = profiles.FindByPhone(phone);
    if (!profileId) {
        profileId = profiles.Create(phone, "", "");
        if (!profileId) {
            return ErrorBody{500, "Cannot create the profile", "", "", "", {}}.ToReply(path);
        }
        std::cerr << "accounts: new profile " << *profileId << " for " << phone << std::endl;
    }
    bool rememberMe = body ? JsonText::Bool(*body, "rememberMe").value_or(false) : false;
    return TokenReply(IssueToken(*profileId, rememberMe), path);
}

Reply Accounts::Authenticate(const Call& call) {
    const std::string path = "/api/v1/authenticate";
    auto body = JsonText::Parse(call.request.body);
    std::string username = body ? JsonText::String(*body, "username").value_or("") : "";
    std::string password = body ? JsonText::String(*body, "password").value_or("") : "";
    // Unknown accounts are counted too, so the answers do not tell which accounts exist.
    std::string account = Utf8::Lower(username);
    const std::string& address = call.request.remote_addr;
    std::int64_t now = clock.SteadyMs();
    if (wrongPasswordsByAccount.Count(account, now) >= options.passwordAttempts) {
        return TooManyRequests(path, wrongPasswordsByAccount.MsUntilOldestLeaves(account, now));
    }
    if (failuresByAddress.Count(address, now) >= options.attemptsPerAddress) {
        return TooManyRequests(path, failuresByAddress.MsUntilOldestLeaves(address, now));
    }
    auto profileId = profiles.FindByEmail(username);
    std::optional<std::string> hash = profileId ? profiles.PasswordHash(*profileId) : std::nullopt;
    // An empty hash belongs to a profile created by ValidateSms, which has no password to sign in
    // with. It gets the same answer as an unknown account or a wrong password.
    if (!hash || hash->empty() || !Crypto::VerifyPassword(*hash, password)) {
        wrongPasswordsByAccount.Add(account, now);
        failuresByAddress.Add(address, now);
        return ErrorBody{401, "Bad credentials", "", "badcredentials", "error.http.401", {}}
            .ToReply(path);
    }
    wrongPasswordsByAccount.Forget(account);
    bool rememberMe = JsonText::Bool(*body, "rememberMe").value_or(false);
    return TokenReply(IssueToken(*profileId, rememberMe), path);
}

Reply Accounts::Register(const Call& call) {
    const std::string path = "/api/v1/register";
    auto body = JsonText::Parse(call.request.body);
    if (!body || !body->is_object()) {
        return ErrorBody{400, "The body must be a registration", "userManagement", "badbody", "",
                         {}}
            .ToReply(path);
    }
    std::vector<Json> fieldErrors;
    auto field = [&](const char* key) -> std::optional<std::string> {
        auto value = JsonText::String(*body, key);
        if (!value) {
            fieldErrors.push_back(ErrorBody::FieldError("managedUserVM", key, "NotNull"));
        }
        return value;
    };
    auto email = field("email");
    auto phone = field("phoneNumber");
    auto password = field("password");
    if (email) {
        // This length is in bytes, while the password's below is in characters.
        if (email->size() < 5 || email->size() > 254) {
            fieldErrors.push_back(ErrorBody::FieldError("managedUserVM", "email", "Size"));
        } else if (!IsEmail(*email)) {
            fieldErrors.push_back(ErrorBody::FieldError("managedUserVM", "email", "Email"));
        }
    }
    if (phone && !IsPhoneNumber(*phone)) {
        fieldErrors.push_back(ErrorBody::FieldError("managedUserVM", "phoneNumber", "Pattern"));
    }
    if (password && (CodePoints(*password) < 4 || CodePoints(*password) > 100)) {
        fieldErrors.push_back(ErrorBody::FieldError("managedUserVM", "password", "Size"));
    }
    // Past this point all three optionals hold values, since a missing one would have added a
    // NotNull error; the dereferences below depend on it.
    if (!fieldErrors.empty()) {
        return ErrorBody{400, "Method argument not valid", "", "", "error.validation", fieldErrors}
            .ToReply(path);
    }
    if (profiles.FindByEmail(*email)) {
        return ErrorBody{400, "Email is already in use!", "userManagement", "emailexists", "", {}}
            .ToReply(path);
    }
    if (profiles.FindByPhone(*phone)) {
        return ErrorBody{400,
                         "Phone number is already in use!",
                         "userManagement",
                         "user.phoneNumberAlreadyUsed",
                         "",
                         {}}
            .ToReply(path);
    }
    auto hash = Crypto::HashPassword(*password, options.fastPasswordHashing);
    if (!hash) {
        return ErrorBody{500, "Cannot store the password", "", "", "", {}}.ToReply(path);
    }
    auto profileId = profiles.Create(*phone, Utf8::Lower(*email), *hash);
    if (!profileId) {
        return ErrorBody{500, "Cannot create the profile", "", "", "", {}}.ToReply(path);
    }
    std::cerr << "accounts: registered profile " << *profileId << std::endl;
    // No token is returned: the client still has to sign in.
    return Reply{201, "", "application/json", {}};
}

// Only the token's digest is stored, so the token itself cannot be read back from the database
// later.
std::optional<std::string> Accounts::IssueToken(std::int64_t profileId, bool rememberMe) {
    std::string token = Crypto::RandomHex(32);
    std::int64_t now = clock.WallSeconds();
    std::int64_t lifetime =
        rememberMe ? options.rememberTokenLifetimeSeconds : options.tokenLifetimeSeconds;
    // Housekeeping for every profile's expired rows; a failure here is ignored, as Caller skips
    // such rows anyway. The <= mirrors Caller's >: a token with expires_at 1000 works at 999 but
    // not at 1000.
    db.Prepare("DELETE FROM tokens WHERE expires_at <= ?").Bind(now).Run();
    bool ok = db.Prepare(
                    "INSERT INTO tokens(hash, profile_id, created_at, expires_at) "
                    "VALUES(?, ?, ?, ?)")
                  .Bind(Crypto::DigestHex(token), profileId, now, now + lifetime)
                  .Run();
    if (!ok) {
        return std::nullopt;
    }
    return token;
}

// Returns how many tokens were removed; 0 means either that there were none or that the delete
// failed.
int Accounts::RevokeTokens(std::int64_t profileId) {
    if (!db.Prepare("DELETE FROM tokens WHERE profile_id = ?").Bind(profileId).Run()) {
        return 0;
    }
    return db.Changes();
}

// Gives rows with expires_at 0 a lifetime counted from their creation. It has to run before the
// first IssueToken, whose cleanup would delete such rows as long expired.
bool Accounts::ExpireOldTokens() {
    return db.Prepare("UPDATE tokens SET expires_at = created_at + ? WHERE expires_at = 0")
        .Bind(options.rememberTokenLifetimeSeconds)
        .Run();
}

std::optional<std::int64_t> Accounts::Caller(const httplib::Request& request) {
    std::string header = request.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    // The <= also turns away a bare scheme with no token after it. The scheme is matched with its
    // exact case.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) {
        return std::nullopt;
    }
    std::string token = header.substr(scheme.size());
    // Because of the join, a token whose profile is gone identifies nobody.
    Statement query = db.Prepare(
        "SELECT tokens.profile_id FROM tokens JOIN profiles ON profiles.id = tokens.profile_id "
        "WHERE tokens.hash = ? AND tokens.expires_at > ?");
    query.Bind(Crypto::DigestHex(token), clock.WallSeconds());
    if (!query.Step()) {
        return std::nullopt;
    }
    return query.Int(0);
}

// Gives the latest code as stored, even when it is already used or expired.
std::optional<std::string> Accounts::LastSmsCode(const std::string& phone) const {
    auto it = smsCodes.find(phone);
    if (it == smsCodes.end()) {
        return std::nullopt;
    }
    return it->second.code;
}
