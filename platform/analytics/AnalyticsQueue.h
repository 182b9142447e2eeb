#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

// The events waiting for the collector, one SQLite row each, oldest first. Every push is
// committed at once, so events survive a crash or a restart until the collector took them.
class AnalyticsQueue {
public:
    struct Entry {
        std::int64_t id;
        std::string body;
    };

    AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;
    ~AnalyticsQueue();

    // Opens (creating if needed) the queue file; false when it cannot be opened.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return db != nullptr; }

    bool Push(const std::string& body);
    // Up to `limit` entries, oldest first.
    std::vector<Entry> Oldest(std::size_t limit) const;
    void Remove(const std::vector<std::int64_t>& ids);
    // Drops the oldest entries beyond `maxCount`, so a device offline for weeks keeps a
    // bounded file.
    void TrimTo(std::size_t maxCount);
    std::size_t Count() const { return count; }

private:
    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    bool Exec(const char* sql) const;
    std::size_t CountRows() const;

    std::unique_ptr<sqlite3, Closer> db;
    // Kept in step with the table so the frame loop never queries it just to decide.
    std::size_t count = 0;
};

}  // namespace platform
