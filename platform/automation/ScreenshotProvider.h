#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// Where the automation driver gets its screenshots: the AppHost's renderer once rendering
// is initialised, or a bound function instead (tests without a renderer, other hosts).
class ScreenshotProvider {
public:
    struct Result {
        bool ok = false;
        int width = 0;
        int height = 0;
        std::string error;  // set when !ok
    };
    // Renders the current frame and writes it to `file` as PNG.
    using Function = std::function<Result(const std::filesystem::path& file)>;

    // An empty function goes back to the AppHost.
    static void Bind(Function function);
    static Result Capture(const std::filesystem::path& file);
};

}  // namespace platform
