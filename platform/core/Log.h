#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The application log: stderr, a file, and an in-memory record that the automation
// driver reads back. Secrets never reach it: callers pass only what may be shown.
class Log {
public:
    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    static void SetFile(const std::filesystem::path& path);
    static void SetStderr(bool enabled);
    static void SetMinimumLevel(LogLevel level);

    // Lines from index `since` on; `next` receives the index to ask from next time.
    static std::vector<LogLine> Since(std::size_t since, std::size_t& next);
    static std::size_t LineCount();
    static const char* LevelName(LogLevel level);
};

}  // namespace platform
