/*
 * Sends reads and writes to the bound backend or, without one, to a string held in this process.
 */
#include "platform/core/Clipboard.h"

#include <utility>

namespace platform {

namespace {
struct State {
    Clipboard::Backend backend;
    std::string inProcess;
};

State& Current() {
    static State state;
    return state;
}
}  // namespace

std::string Clipboard::Text() {
    State& s = Current();
    return s.backend.get ? s.backend.get() : s.inProcess;
}

void Clipboard::SetText(const std::string& utf8) {
    State& s = Current();
    if (s.backend.set) {
        s.backend.set(utf8);
    } else {
        s.inProcess = utf8;
    }
}

void Clipboard::Bind(Backend backend) {
    State& s = Current();
    // Taking both functions or neither keeps reads and writes on the same clipboard. `inProcess`
    // is untouched by binding.
    if (backend.get && backend.set) {
        s.backend = std::move(backend);
    } else {
        s.backend = {};
    }
}

}  // namespace platform
