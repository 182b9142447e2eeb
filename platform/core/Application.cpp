/*
 * Keeps the application's state in file-level variables that the setters write and the getters
 * return. Nothing here detects the platform, install mode or network: until a setter is called,
 * the starting values below are what callers see.
 */
#include "platform/core/Application.h"

namespace platform {

namespace {
DevicePlatform devicePlatform = DevicePlatform::Other;
InstallMode mode = InstallMode::DeveloperBuild;
NetworkReachability reach = NetworkReachability::LocalNetwork;
bool paused = false;
bool quitRequested = false;
}  // namespace

DevicePlatform Application::Platform() {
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
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Other";
}

std::string Application::Version() {
    return MEDLEARN_VERSION;
}
InstallMode Application::CurrentInstallMode() {
    return mode;
}
void Application::SetInstallMode(InstallMode value) {
    mode = value;
}
NetworkReachability Application::Reachability() {
    return reach;
}
void Application::SetReachability(NetworkReachability value) {
    reach = value;
}
bool Application::IsPaused() {
    return paused;
}
void Application::SetPaused(bool value) {
    paused = value;
}
void Application::Quit() {
    // Only raises a flag, so the caller carries on; nothing in this file lowers it again.
    quitRequested = true;
}
bool Application::QuitRequested() {
    return quitRequested;
}

}  // namespace platform
