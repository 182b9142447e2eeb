#pragma once

#include <string>

namespace platform {

// A shared library opened at run time by its file name and kept open for the rest of the
// run: what the start-up should not pay for before it is used (the video player, the mixer,
// libcurl, SDL_image, libsecret) is loaded this way instead of being linked. `Resolve`
// fills a function pointer by the function's name; the first failure, to open the file or
// to find a name, is kept as `Error()`.
class SharedLibrary {
public:
    // `label` names the library in the error texts.
    SharedLibrary(const std::string& file, std::string label);

    template <class Function>
    void Resolve(const char* name, Function& into) {
        into = reinterpret_cast<Function>(Find(name));
    }

    // Opened, and every name resolved so far found.
    bool Loaded() const { return error.empty(); }
    const std::string& Error() const { return error; }

private:
    void* Find(const char* name);

    void* handle = nullptr;
    std::string label;
    std::string error;
};

}  // namespace platform
