#pragma once

#include <string>
#include <utility>
#include <vector>

#include "JsonText.h"

// What a route answers; the router turns it into the HTTP response.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply WithJson(const Json& value, int status = 200) {
        return Reply{status, JsonText::Dump(value), "application/json", {}};
    }
    static Reply WithHtml(std::string html, int status = 200) {
        return Reply{status, std::move(html), "text/html; charset=utf-8", {}};
    }
};
