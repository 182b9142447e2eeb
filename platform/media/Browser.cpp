/*
 * Records each requested URL first and only then decides whether the system browser gets it.
 */
#include "platform/media/Browser.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Off, Open still records but returns before the scheme check and SDL.
bool openForReal = true;
std::vector<std::string>& Opened() {
    static std::vector<std::string> urls;
    return urls;
}
}  // namespace

void Browser::Open(const std::string& url) {
    // Links refused below, or that SDL fails to open, are therefore listed in OpenedUrls as well.
    Opened().push_back(url);
    if (!openForReal) {
        return;
    }
    // Only web links leave the application.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Log::Warning("Not opening a link that is not a web address");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("The browser could not be opened: ") + SDL_GetError());
    }
}

void Browser::SetOpenForReal(bool enabled) {
    openForReal = enabled;
}

const std::vector<std::string>& Browser::OpenedUrls() {
    return Opened();
}

}  // namespace platform
