#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

SharedLibrary::SharedLibrary(const std::string& file, std::string label) : label(std::move(label)) {
    // Never closed: callbacks, threads and clean-up at exit may still run its code.
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = this->label + " could not be loaded: " + (reason != nullptr ? reason : file);
    }
}

void* SharedLibrary::Find(const char* name) {
    if (handle == nullptr) {
        return nullptr;
    }
    void* function = dlsym(handle, name);
    if (function == nullptr && error.empty()) {
        error = label + " has no " + name;
    }
    return function;
}

}  // namespace platform
