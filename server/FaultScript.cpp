#include "FaultScript.h"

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
    fault.times = static_cast<int>(JsonText::Int64(description, "times").value_or(1));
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
    fault.delayMs = static_cast<int>(JsonText::Int64(description, "delayMs").value_or(0));
    if (fault.delayMs < 0 || fault.delayMs > 120000) {
        error = "delayMs must be from 0 to 120000";
        return std::nullopt;
    }
    fault.drop = JsonText::Bool(description, "drop").value_or(false);
    return fault;
}

std::optional<Fault> FaultScript::Take(const std::string& method, const std::string& path,
                                       const std::string& target) {
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (!it->method.empty() && it->method != method) {
            continue;
        }
        bool withQuery = it->path.find('?') != std::string::npos;
        if ((withQuery ? target : path) != it->path) {
            continue;
        }
        Fault taken = *it;
        if (--it->times <= 0) {
            faults.erase(it);
        }
        return taken;
    }
    return std::nullopt;
}
