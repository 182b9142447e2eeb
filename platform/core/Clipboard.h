#pragma once

#include <functional>
#include <string>

namespace platform {

// The system clipboard's text. The window binds SDL's clipboard while it is open; without
// one (headless runs, tests) an in-process clipboard stands in, so copying and pasting
// still work within the run and a driver can read what was copied.
class Clipboard {
public:
    struct Backend {
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
    };

    static std::string Text();
    static void SetText(const std::string& utf8);
    // A backend without both functions goes back to the in-process clipboard.
    static void Bind(Backend backend);
};

}  // namespace platform
