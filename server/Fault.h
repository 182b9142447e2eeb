#pragma once

#include <optional>
#include <string>

// One scripted answer for the next requests of a method and path.
struct Fault {
    std::string method;  // empty: any method
    std::string path;    // compared with the path, or with path and query when it has a '?'
    int times = 1;
    std::optional<int> status;  // none: the real answer, after the delay
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;
    bool drop = false;  // close the connection without an answer
};
