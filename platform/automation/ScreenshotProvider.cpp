/*
 * Uses the bound function when there is one and otherwise the AppHost, reporting missing rendering
 * as a failed result instead of calling it.
 */
#include "platform/automation/ScreenshotProvider.h"

#include "platform/render/AppHost.h"

namespace platform {

namespace {
ScreenshotProvider::Function& Bound() {
    // Built on first use, so Bind works even during another file's static initialisation.
    static ScreenshotProvider::Function function;
    return function;
}
}  // namespace

void ScreenshotProvider::Bind(Function function) {
    Bound() = std::move(function);
}

ScreenshotProvider::Result ScreenshotProvider::Capture(const std::filesystem::path& file) {
    if (Bound()) {
        return Bound()(file);
    }
    if (!AppHost::Initialised()) {
        return {false, 0, 0, "screenshots need rendering, which was not initialised"};
    }
    Screenshot::Result shot = AppHost::Screenshot(file.string());
    return {shot.ok, shot.width, shot.height, shot.error};
}

}  // namespace platform
