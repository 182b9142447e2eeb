#pragma once

#include <string>
#include <vector>

namespace platform {

// The system browser. Every URL handed to it is recorded; in automation runs nothing is
// opened, so tests can read what would have been.
class Browser {
public:
    static void Open(const std::string& url);
    static void SetOpenForReal(bool enabled);
    static const std::vector<std::string>& OpenedUrls();
};

}  // namespace platform
