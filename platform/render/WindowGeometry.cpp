/*
 * Turns a window's place and size into JSON on disk and back, then adapts them to the displays at
 * hand. Load checks only that the numbers are plausible; it knows nothing of displays, so a loaded
 * geometry still has to go through FittedTo before it can place a window. Neither Save nor
 * FittedTo changes the object they are called on.
 */
#include "platform/render/WindowGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/text/Json.h"
#include "platform/text/JsonReader.h"

namespace platform {

namespace {
// Sizes beyond any display: a damaged file must not open a window of a billion points.
constexpr int kLargestSide = 100000;
}  // namespace

std::optional<WindowGeometry> WindowGeometry::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto json = Json::Parse(text.str());
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    JsonReader read(*json);
    WindowGeometry g;
    g.x = read.Int32("x");
    g.y = read.Int32("y");
    g.width = read.Int32("width");
    g.height = read.Int32("height");
    g.maximized = read.Bool("maximized");
    // Negative x and y are kept, since a display may lie to the left of or above the main one;
    // only their magnitude is limited.
    if (g.width <= 0 || g.height <= 0 || g.width > kLargestSide || g.height > kLargestSide ||
        std::abs(g.x) > kLargestSide || std::abs(g.y) > kLargestSide) {
        return std::nullopt;
    }
    return g;
}

bool WindowGeometry::Save(const std::filesystem::path& file) const {
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        // The enclosing block ends the stream's life, and so closes the file, before the rename
        // below moves it.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Json::Dump(nlohmann::json{{"x", x},
                                         {"y", y},
                                         {"width", width},
                                         {"height", height},
                                         {"maximized", maximized}})
            << "\n";
        if (!out) {
            Log::Warning("The window's size could not be remembered in " + file.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Log::Warning("The window's size could not be remembered in " + file.string() + ": " +
                     error.message());
        // Reuses `error`, so the rename's message has to be logged before this call overwrites it.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<WindowGeometry> WindowGeometry::FittedTo(const std::vector<Rect>& displays,
                                                       Vec2 minimum) const {
    // The display that shows the most of it.
    Rect own{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
             static_cast<float>(height)};
    // Points into `displays`. The comparison below is strict: of equal overlaps the first display
    // listed wins, and one with no common area is never picked.
    const Rect* best = nullptr;
    float bestArea = 0;
    for (const Rect& d : displays) {
        Rect common = own.Intersection(d);
        if (common.width * common.height > bestArea) {
            bestArea = common.width * common.height;
            best = &d;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    const Rect& d = *best;
    WindowGeometry g = *this;
    // On a display smaller than `minimum` the minimum wins, which also keeps std::clamp's upper
    // bound from falling below its lower one.
    int maxWidth = std::max(static_cast<int>(minimum.x), static_cast<int>(d.width));
    int maxHeight = std::max(static_cast<int>(minimum.y), static_cast<int>(d.height));
    g.width = std::clamp(width, static_cast<int>(minimum.x), maxWidth);
    g.height = std::clamp(height, static_cast<int>(minimum.y), maxHeight);
    int left = static_cast<int>(d.x);
    int top = static_cast<int>(d.y);
    // With a display from 0 to 1920, x = 1800 and width 400 give an upper bound of 1520, so the
    // window moves left to 1520. A window wider than the display starts at its left edge.
    g.x = std::clamp(x, left, std::max(left, left + static_cast<int>(d.width) - g.width));
    g.y = std::clamp(y, top, std::max(top, top + static_cast<int>(d.height) - g.height));
    return g;
}

}  // namespace platform
