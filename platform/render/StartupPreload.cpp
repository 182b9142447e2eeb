/*
 * Runs one load job through a future and hands out its result by reference.
 */
#include "platform/render/StartupPreload.h"

#include <system_error>

#include "platform/render/IconCache.h"
#include "platform/render/Texture.h"

namespace platform {

StartupPreload::StartupPreload(Inputs inputs) {
    auto work = [inputs = std::move(inputs)] { return Run(inputs); };
    try {
        // Passes a copy of work, so the inputs are still whole for the fallback below if the
        // launch throws.
        pending = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        pending = std::async(std::launch::deferred, std::move(work));
    }
}

StartupPreload::~StartupPreload() {
    // Invalid once Wait() has taken the result, so there is nothing left to wait for.
    if (pending.valid()) {
        pending.wait();
    }
}

StartupPreload::Result& StartupPreload::Wait() {
    if (!joined) {
        // A future gives its value only once, so later calls return the stored result.
        joined = true;
        result = pending.get();
    }
    return result;
}

StartupPreload::Result StartupPreload::Run(const Inputs& inputs) {
    Result result;
    if (!inputs.iconFile.empty()) {
        result.icon = IconCache(inputs.iconCacheFolder).Load(inputs.iconFile);
    }
    result.fonts = FontFiles::Find(inputs.fontMemoryFile);
    result.fonts.ReadStyles(inputs.fontStyles);
    for (const auto& [name, file] : inputs.pictures) {
        if (auto picture = Texture::FromFile(file.string()); picture && picture->Surface()) {
            result.pictures.emplace_back(name, std::move(picture));
        }
    }
    return result;
}

}  // namespace platform
