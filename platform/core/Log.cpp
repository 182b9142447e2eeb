/*
 * Sends a log line to stderr, an optional file and a capped list in memory, all under one mutex so
 * that lines from several threads do not mix. Readers poll Since with the index it gave them last
 * time; indices count all lines recorded since the start, so droppedLines must move together with
 * the list.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>

namespace platform {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    LogLevel minimum = LogLevel::Debug;
    std::vector<LogLine> lines;
};

LogState& State() {
    static LogState state;
    return state;
}

// Bounded so a long-running window does not grow without limit.
constexpr std::size_t kMaxKeptLines = 20000;
std::size_t droppedLines = 0;

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) {
        return;
    }
    if (s.toStderr) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    }
    if (s.file.is_open()) {
        s.file << '[' << LevelName(level) << "] " << text << '\n';
        s.file.flush();
    }
    // Half goes at once, so the costly shift of the list is rare. At 20000 lines, 10000 go and the
    // new one sits at position 10000 with index 20000, as if none had gone.
    if (s.lines.size() >= kMaxKeptLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
        droppedLines += kMaxKeptLines / 2;
    }
    s.lines.push_back({level, text});
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // An open stream refuses a second open, so the old file is closed first.
    s.file.close();
    s.file.open(path, std::ios::app);
}

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

std::vector<LogLine> Log::Since(std::size_t since, std::size_t& next) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> result;
    // With 10000 dropped, since 12000 starts at position 2000; since 5000 starts at 0, the oldest
    // line still held.
    std::size_t first = since > droppedLines ? since - droppedLines : 0;
    for (std::size_t i = first; i < s.lines.size(); ++i) {
        result.push_back(s.lines[i]);
    }
    next = droppedLines + s.lines.size();
    return result;
}

std::size_t Log::LineCount() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return droppedLines + s.lines.size();
}

}  // namespace platform
