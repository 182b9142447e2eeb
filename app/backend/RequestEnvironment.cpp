/*
 * Keeps the one installed environment in a function-local static: Install replaces it, Current
 * lends a raw pointer that does not extend its life.
 */
#include "backend/RequestEnvironment.h"

namespace {

std::shared_ptr<RequestEnvironment>& Installed() {
    static std::shared_ptr<RequestEnvironment> installed;
    return installed;
}

}  // namespace

void RequestEnvironment::Install(std::shared_ptr<RequestEnvironment> environment) {
    Installed() = std::move(environment);
}

RequestEnvironment* RequestEnvironment::Current() {
    return Installed().get();
}
