#include "platform/core/Application.h"

namespace platform {

namespace {
DevicePlatform devicePlatform = DevicePlatform::Other;
InstallMode mode = InstallMode::DeveloperBuild;
NetworkReachability reach = NetworkReachability::LocalNetwork;
bool paused = false;
bool quitRequested = false;
}  // namespace

DevicePlatform Application::platform() {
    return devicePlatform;
}
void Application::SetPlatform(DevicePlatform value) {
    devicePlatform = value;
}

const char* Application::PlatformName(DevicePlatform value) {
    switch (value) {
        case DevicePlatform::Android:
            return "Android";
        case DevicePlatform::IOS:
            return "IOS";
        case DevicePlatform::Other:
            return "Other";
    }
    return "Other";
}

std::string Application::version() {
    return MEDLEARN_VERSION;
}
InstallMode Application::installMode() {
    return mode;
}
void Application::SetInstallMode(InstallMode value) {
    mode = value;
}
NetworkReachability Application::reachability() {
    return reach;
}
void Application::SetReachability(NetworkReachability value) {
    reach = value;
}
bool Application::isPaused() {
    return paused;
}
void Application::SetPaused(bool value) {
    paused = value;
}
void Application::Quit() {
    quitRequested = true;
}
bool Application::QuitRequested() {
    return quitRequested;
}

}  // namespace platform
