/*
 * Owns one SQLite connection and gives the server SQL, schema and key-value access through it.
 * Statements borrow the raw handle, so they must be finished before the Database goes.
 * LastInsertId and Changes describe the connection's latest write.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "Statement.h"

// The server's SQLite file. Not thread-safe: callers hold the server's lock.
class Database {
public:
    static std::optional<Database> Open(const std::filesystem::path& file);

    bool Exec(std::string_view sql);
    Statement Prepare(std::string_view sql) { return Statement(db.get(), sql); }
    std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db.get()); }
    int Changes() const { return sqlite3_changes(db.get()); }

    bool CreateSchema();
    bool HasColumn(std::string_view table, std::string_view column);
    // Empties every table (the schema stays).
    bool Clear();

    std::optional<std::string> Meta(std::string_view key);
    bool SetMeta(std::string_view key, std::string_view value);

private:
    struct Closer {
        // sqlite3_close leaves the connection open while prepared statements remain on it.
        void operator()(sqlite3* handle) const { sqlite3_close(handle); }
    };
    std::unique_ptr<sqlite3, Closer> db;
};
