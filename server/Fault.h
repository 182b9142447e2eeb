#pragma once

#include <cstddef>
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
    // The answer (scripted or real) announces its whole length but only this many bytes of
    // its body are sent before the connection closes; none: the whole body.
    std::optional<std::size_t> truncateAt;
    int stallMs = 0;  // with truncateAt: how long the cut answer hangs before the close
};
