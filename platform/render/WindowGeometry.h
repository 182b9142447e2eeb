#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Where the window stood and how big it was, in window points (the top left of its frame,
// where a new window is placed; the size of its inside), remembered between runs in a small
// JSON file. The size is that of the
// window when not maximised, so un-maximising after a start restores it.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    // None when the file is missing, unreadable or holds no usable size.
    static std::optional<WindowGeometry> Load(const std::filesystem::path& file);
    // Written to a file beside it and renamed over, so a crash never leaves half a file;
    // the folder is made when missing. False (with a warning logged) when it cannot be.
    bool Save(const std::filesystem::path& file) const;

    // Fitted to the displays' usable areas: at least `minimum`, no larger than the display
    // that shows most of it, and moved inside that one. None when no display shows any of it
    // any more (a monitor unplugged): the window then opens at the default place.
    std::optional<WindowGeometry> FittedTo(const std::vector<Rect>& displays, Vec2 minimum) const;

    bool operator==(const WindowGeometry&) const = default;
};

}  // namespace platform
