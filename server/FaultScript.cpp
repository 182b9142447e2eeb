/*
 * Checks scripted faults sent as JSON and picks the one that answers a request. FromJson returns a
 * fault only when its checks pass, and otherwise puts the reason in `error`. Take searches the
 * list in the order of adding and counts a match down until it is used up.
 */
#include "FaultScript.h"

#include <algorithm>

std::optional<Fault> FaultScript::FromJson(const Json& description, std::string& error) {
    if (!description.is_object()) {
        error = "a fault is a JSON object";
        return std::nullopt;
    }
    Fault fault;
    fault.method = JsonText::String(description, "method").value_or("");
    auto path = JsonText::String(description, "path");
    if (!path || path->empty() || (*path)[0] != '/') {
        error = "path must start with /";
        return std::nullopt;
    }
    fault.path = *path;
    std::int64_t times = JsonText::Int64(description, "times").value_or(1);
    // Clamped before the cast so that a huge number cannot wrap in an int: 5000000000 becomes
    // 1000000, while -3 becomes 0 and is refused below.
    fault.times = static_cast<int>(std::clamp<std::int64_t>(times, 0, 1000000));
    if (fault.times < 1) {
        error = "times must be at least 1";
        return std::nullopt;
    }
    if (auto status = JsonText::Int64(description, "status")) {
        if (*status < 100 || *status > 599) {
            error = "status must be an HTTP status";
            return std::nullopt;
        }
        fault.status = static_cast<int>(*status);
    }
    fault.body = JsonText::String(description, "body").value_or("");
    fault.contentType = JsonText::String(description, "contentType").value_or("application/json");
    auto milliseconds = [&](const char* key, int& out) {
        std::int64_t value = JsonText::Int64(description, key).value_or(0);
        if (value < 0 || value > 120000) {
            error = std::string(key) + " must be from 0 to 120000";
            return false;
        }
        out = static_cast<int>(value);
        return true;
    };
    if (!milliseconds("delayMs", fault.delayMs)) {
        return std::nullopt;
    }
    fault.drop = JsonText::Bool(description, "drop").value_or(false);
    // Tested with contains() so that a value of the wrong type is refused; a field such as times
    // falls back to its default instead.
    if (description.contains("truncateAt")) {
        auto keep = JsonText::Int64(description, "truncateAt");
        if (!keep || *keep < 0) {
            error = "truncateAt must be a number of bytes";
            return std::nullopt;
        }
        fault.truncateAt = static_cast<std::size_t>(*keep);
    }
    if (!milliseconds("stallMs", fault.stallMs)) {
        return std::nullopt;
    }
    return fault;
}

std::optional<Fault> FaultScript::Take(const std::string& method, const std::string& path,
                                       const std::string& target) {
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (!it->method.empty() && it->method != method) {
            continue;
        }
        // A fault for "/a?x=1" needs the full target to match; one for "/a" matches whatever the
        // query is.
        bool withQuery = it->path.find('?') != std::string::npos;
        if ((withQuery ? target : path) != it->path) {
            continue;
        }
        // Copied first, since erase destroys the element. With times 2, the first match leaves 1
        // and the second removes the fault.
        Fault taken = *it;
        if (--it->times <= 0) {
            faults.erase(it);
        }
        return taken;
    }
    return std::nullopt;
}
