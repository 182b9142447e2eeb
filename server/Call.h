#pragma once

#include <httplib.h>

#include <string>

// One request as a route sees it: the request and the absolute root of this server's URLs.
struct Call {
    const httplib::Request& request;
    std::string baseUrl;  // "http://127.0.0.1:PORT", no trailing slash

    std::string Match(std::size_t index) const {
        return index < request.matches.size() ? std::string(request.matches[index]) : std::string();
    }
};
