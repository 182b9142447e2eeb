/*
 * Keeps a bounded, numbered history of HTTP requests as JSON entries. Record() builds an entry,
 * masks or shortens parts of it and appends it, dropping the oldest when the queue is full;
 * Since() copies out the entries from a given number on. Both use the same queue and counter
 * without locking, so the caller must hold the server's lock.
 */
#include "RequestLog.h"

#include <cctype>
#include <chrono>

namespace {

// Any "password" value in a JSON body, at any depth.
void MaskPasswords(Json& value) {
    // Edits the value in place, so it must be given a parsed copy, as Record() does.
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if (key == "password" && item.is_string()) {
                item = "***";
            } else {
                MaskPasswords(item);
            }
        }
    } else if (value.is_array()) {
        for (Json& item : value) {
            MaskPasswords(item);
        }
    }
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    // Both strings must end together at the final check, so a mere prefix does not match. The
    // unsigned char casts matter because tolower is undefined for negative values.
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

std::string RequestLog::MaskAuthorization(const std::string& value) {
    // Keeps the scheme word: "Bearer abc" becomes "Bearer ***".
    auto space = value.find(' ');
    if (space == std::string::npos) {
        return "***";
    }
    return value.substr(0, space) + " ***";
}

void RequestLog::Record(const httplib::Request& request) {
    Json entry = Json::object();
    entry["index"] = nextIndex++;
    entry["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    entry["method"] = request.method;
    entry["path"] = request.target.empty() ? request.path : request.target;
    Json headers = Json::object();
    for (const auto& [name, value] : request.headers) {
        bool secret =
            EqualsIgnoringCase(name, "Authorization") || EqualsIgnoringCase(name, "Cookie");
        headers[name] = secret ? MaskAuthorization(value) : value;
    }
    entry["headers"] = headers;
    std::string contentType = request.get_header_value("Content-Type");
    // Multipart bodies are reduced to their size whatever their length, before the general size
    // limit is looked at.
    if (contentType.rfind("multipart/", 0) == 0) {
        entry["body"] = "<multipart, " + std::to_string(request.body.size()) + " bytes>";
    } else if (request.body.size() > kLargestBody) {
        std::string size = "<";
        size += std::to_string(request.body.size());
        size += " bytes>";
        entry["body"] = size;
    } else if (auto json = JsonText::Parse(request.body); json && !request.body.empty()) {
        // The entry holds the JSON dumped again after masking, so its spacing may differ from the
        // bytes received.
        MaskPasswords(*json);
        entry["body"] = JsonText::Dump(*json);
    } else {
        entry["body"] = request.body;
    }
    entries.push_back(std::move(entry));
    // One entry in, at most one out. After 5001 requests, number 0 is gone and 1 to 5000 remain;
    // numbers are not reused.
    if (entries.size() > kKept) {
        entries.pop_front();
    }
}

Json RequestLog::Since(std::int64_t since) const {
    Json list = Json::array();
    for (const Json& entry : entries) {
        if (entry["index"].get<std::int64_t>() >= since) {
            list.push_back(entry);
        }
    }
    Json answer = Json::object();
    answer["requests"] = list;
    // A poller passes this back as `since` and gets no entry twice.
    answer["next"] = nextIndex;
    return answer;
}
