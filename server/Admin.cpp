/*
 * These handlers let a test look inside the running server and steer it: read the last SMS code,
 * find, patch or sign out a profile, script faults, list logged requests and reset everything. The
 * object holds references to the services, not copies, so it acts on the live state of whoever
 * created it, and those services must outlive it. The reset is a callback passed in by the
 * creator. A lookup or parse that yields an empty optional ends in a 404 or 400 answer.
 */
#include "Admin.h"

#include "ErrorBody.h"

Admin::Admin(Accounts& accounts, Profiles& profiles, FaultScript& faults, RequestLog& log,
             std::function<bool()> reset, std::filesystem::path demoVideo)
    : accounts(accounts),
      profiles(profiles),
      faults(faults),
      log(log),
      reset(std::move(reset)),
      demoVideo(std::move(demoVideo)) {}

std::string Admin::NormalizePhone(std::string phone) {
    // Trailing spaces go first, so a value made only of spaces ends up empty instead of becoming a
    // lone plus. After that " 7999" and "7999" both give "+7999", and "+7999" stays as it is.
    while (!phone.empty() && phone.back() == ' ') {
        phone.pop_back();
    }
    if (!phone.empty() && phone.front() == ' ') {
        phone.front() = '+';
    }
    if (!phone.empty() && phone.front() != '+') {
        phone.insert(phone.begin(), '+');
    }
    return phone;
}

Reply Admin::Health(const Call&) {
    // With an error_code, exists() answers false on a file system error instead of throwing.
    std::error_code error;
    return Reply::WithJson(
        {{"ok", true}, {"demoVideo", std::filesystem::exists(demoVideo, error)}});
}

Reply Admin::Sms(const Call& call) {
    std::string phone = NormalizePhone(call.request.get_param_value("phone"));
    auto code = accounts.LastSmsCode(phone);
    if (!code) {
        return ErrorBody{404, "No code was sent to " + phone, "sms", "nocode", "", {}}.ToReply(
            call.request.path);
    }
    return Reply::WithJson({{"code", *code}});
}

Reply Admin::FindProfile(const Call& call) {
    std::optional<std::int64_t> id;
    // The phone wins when both parameters are present. With neither, id stays empty and the answer
    // is the same 404 as for an unknown profile.
    if (call.request.has_param("phone")) {
        id = profiles.FindByPhone(NormalizePhone(call.request.get_param_value("phone")));
    } else if (call.request.has_param("email")) {
        id = profiles.FindByEmail(call.request.get_param_value("email"));
    }
    auto profile = id ? profiles.ToJson(*id, call.baseUrl) : std::nullopt;
    if (!profile) {
        return ErrorBody{404, "Profile not found", "profile", "notfound", "", {}}.ToReply(
            call.request.path);
    }
    return Reply::WithJson(*profile);
}

Reply Admin::PatchProfile(const Call& call) {
    auto id = JsonText::ParseInt64(call.Match(1));
    if (!id) {
        return ErrorBody{404, "Profile not found", "profile", "notfound", "", {}}.ToReply(
            call.request.path);
    }
    return profiles.AdminPatch(call, *id);
}

Reply Admin::RevokeTokens(const Call& call) {
    auto id = JsonText::ParseInt64(call.Match(1));
    // The JSON is built only to learn whether the profile exists; without this an unknown id would
    // be answered with ok.
    if (!id || !profiles.ToJson(*id, call.baseUrl)) {
        return ErrorBody{404, "Profile not found", "profile", "notfound", "", {}}.ToReply(
            call.request.path);
    }
    return Reply::WithJson({{"ok", true}, {"revoked", accounts.RevokeTokens(*id)}});
}

Reply Admin::AddFault(const Call& call) {
    auto body = JsonText::Parse(call.request.body);
    // This text is reported when the body does not parse, because FromJson is not called then.
    std::string error = "the body must be a JSON object";
    std::optional<Fault> fault = body ? FaultScript::FromJson(*body, error) : std::nullopt;
    if (!fault) {
        return ErrorBody{400, "Bad fault: " + error, "fault", "badfault", "", {}}.ToReply(
            call.request.path);
    }
    faults.Add(*fault);
    return Reply::WithJson({{"ok", true}, {"pending", faults.Count()}});
}

Reply Admin::ClearFaults(const Call&) {
    faults.Clear();
    return Reply::WithJson({{"ok", true}, {"pending", 0}});
}

Reply Admin::Requests(const Call& call) {
    // Without the parameter the log is read from 0; a negative or unreadable value is refused
    // rather than treated as 0.
    std::int64_t since = 0;
    if (call.request.has_param("since")) {
        auto parsed = JsonText::ParseInt64(call.request.get_param_value("since"));
        if (!parsed || *parsed < 0) {
            return ErrorBody{400, "since must be a number", "requests", "badsince", "", {}}.ToReply(
                call.request.path);
        }
        since = *parsed;
    }
    return Reply::WithJson(log.Since(since));
}

Reply Admin::Reset(const Call& call) {
    if (!reset()) {
        return ErrorBody{500, "Reset failed", "", "", "", {}}.ToReply(call.request.path);
    }
    return Reply::WithJson({{"ok", true}});
}
