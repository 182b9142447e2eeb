#pragma once

#include <string>

namespace platform {

enum class DevicePlatform { Android, IOS, Other };
enum class InstallMode { Editor, Store, DeveloperBuild, Adhoc, Enterprise, Unknown };
enum class NetworkReachability { NotReachable, Mobile, LocalNetwork };

// Facts about the running application and the device it takes itself to run on.
class Application {
public:
    static DevicePlatform Platform();
    static void SetPlatform(DevicePlatform value);
    static const char* PlatformName(DevicePlatform value);
    static std::string Version();
    static InstallMode CurrentInstallMode();
    static void SetInstallMode(InstallMode mode);
    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability value);
    static bool IsPaused();
    static void SetPaused(bool paused);
    // Asks the frame loop to run the quit hooks and stop.
    static void Quit();
    static bool QuitRequested();
};

}  // namespace platform
