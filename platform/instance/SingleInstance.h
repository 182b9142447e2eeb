#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class Engine;

// One running application per data folder, reachable by the payment return link: the
// first instance owns the folder's InstanceChannel; a later `medlearn vemo://main` hands
// the link to it and ends. On the return link the running instance brings its window to
// the front and runs the application's hook; any other message is logged and ignored.
class SingleInstance {
public:
    enum class Start {
        HandedOver,  // the running instance has the link: this process ends (exit 0)
        Run,         // start the application (owning the channel when it could)
    };

    // Takes the channel of `dataDir` when no instance holds it (a link given then is not
    // needed: the application simply starts). When one does, hands `link` over to it; with
    // no link this process runs beside it without a channel of its own.
    static Start Claim(const std::filesystem::path& dataDir,
                       const std::optional<std::string>& link);
    // Reads the channel once a frame on the poll stage; never waits.
    static void Install(Engine& engine);
    // What the application does once the return link came in and the window was raised.
    static void SetOnReturnLink(std::function<void()> hook);
    // Reads the channel now and acts on what came in (the poll stage calls this).
    static void Poll();
    // Whether this process owns its data folder's channel.
    static bool Owner();
    // Gives the channel up (also done at exit).
    static void Release();
};

}  // namespace platform
