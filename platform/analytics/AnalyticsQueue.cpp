/*
 * Keeps event bodies in an SQLite table, so that they outlast the process, and hands them out in
 * order of insertion. Open must succeed first; without a database, calls that add, read or delete
 * do nothing and return false or an empty result. Reading a batch does not remove it: the caller
 * passes the ids back to Remove once it is done with them. The row count is cached in a member
 * that each change to the table updates.
 */
#include "platform/analytics/AnalyticsQueue.h"

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Finalizes a prepared statement on every path out of a function.
class Statement {
public:
    // A failed preparation is logged and leaves a null statement, so callers test the object
    // before using it. Finalizing null is harmless.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(db));
            stmt = nullptr;
        }
    }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }

    explicit operator bool() const { return stmt != nullptr; }
    sqlite3_stmt* get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace

void AnalyticsQueue::Closer::operator()(sqlite3* handle) const {
    // SQLite refuses to close a connection that still has prepared statements, so each Statement
    // must be gone before the handle is released.
    sqlite3_close(handle);
}

AnalyticsQueue::AnalyticsQueue() = default;
AnalyticsQueue::~AnalyticsQueue() = default;

bool AnalyticsQueue::Exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(std::string("Analytics queue: ") + (error != nullptr ? error : "error"));
        // SQLite allocates the message and leaves it to the caller to free; freeing null does
        // nothing.
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool AnalyticsQueue::Open(const std::filesystem::path& file) {
    Close();
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    sqlite3* handle = nullptr;
    int rc = sqlite3_open(file.c_str(), &handle);
    // Owned before the result is checked, since SQLite usually returns a handle even when opening
    // fails, and it must be closed too. The reset in the failure branch comes after the logging,
    // which still reads the message from the handle.
    db.reset(handle);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("Analytics queue cannot open ") + file.string() + ": " +
                   sqlite3_errmsg(handle));
        db.reset();
        return false;
    }
    // Waits up to a second for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db.get(), 1000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    if (!Exec("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
              "body TEXT NOT NULL)")) {
        db.reset();
        return false;
    }
    // Rows left by an earlier run count as waiting too.
    count = CountRows();
    return true;
}

void AnalyticsQueue::Close() {
    db.reset();
    count = 0;
}

bool AnalyticsQueue::Push(const std::string& body) {
    if (!db) {
        return false;
    }
    Statement stmt(db.get(), "INSERT INTO events (body) VALUES (?)");
    if (!stmt) {
        return false;
    }
    sqlite3_bind_text(stmt.get(), 1, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
        Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(db.get()));
        return false;
    }
    ++count;
    return true;
}

std::vector<AnalyticsQueue::Entry> AnalyticsQueue::Oldest(std::size_t limit) const {
    std::vector<Entry> entries;
    if (!db || limit == 0) {
        return entries;
    }
    Statement stmt(db.get(), "SELECT id, body FROM events ORDER BY id LIMIT ?");
    if (!stmt) {
        return entries;
    }
    sqlite3_bind_int64(stmt.get(), 1, static_cast<sqlite3_int64>(limit));
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        // The pointer is valid only until the next step, so the text is copied. The size is asked
        // for after the text, so that it measures the same UTF-8 form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        int size = sqlite3_column_bytes(stmt.get(), 1);
        entries.push_back(
            {sqlite3_column_int64(stmt.get(), 0),
             text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string()});
    }
    return entries;
}

void AnalyticsQueue::Remove(const std::vector<std::int64_t>& ids) {
    if (!db || ids.empty()) {
        return;
    }
    // One transaction: one commit for the whole batch instead of one per row.
    Exec("BEGIN");
    {
        Statement stmt(db.get(), "DELETE FROM events WHERE id = ?");
        for (std::int64_t id : ids) {
            if (!stmt) {
                break;
            }
            sqlite3_bind_int64(stmt.get(), 1, id);
            sqlite3_step(stmt.get());
            // Makes the one prepared statement ready for the next id.
            sqlite3_reset(stmt.get());
        }
    }
    Exec("COMMIT");
    // Counted again and not reduced by the number of ids, because an id may be repeated or already
    // gone: 7 given twice deletes one row.
    count = CountRows();
}

void AnalyticsQueue::TrimTo(std::size_t maxCount) {
    if (!db || count <= maxCount) {
        return;
    }
    // Keeps the highest ids, which are the newest rows: with ids 1 to 5 and a limit of 3, it keeps
    // 3, 4 and 5 and deletes 1 and 2.
    Statement stmt(db.get(),
                   "DELETE FROM events WHERE id NOT IN "
                   "(SELECT id FROM events ORDER BY id DESC LIMIT ?)");
    if (!stmt) {
        return;
    }
    sqlite3_bind_int64(stmt.get(), 1, static_cast<sqlite3_int64>(maxCount));
    sqlite3_step(stmt.get());
    count = CountRows();
}

std::size_t AnalyticsQueue::CountRows() const {
    if (!db) {
        return 0;
    }
    Statement stmt(db.get(), "SELECT COUNT(*) FROM events");
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) {
        return 0;
    }
    return static_cast<std::size_t>(sqlite3_column_int64(stmt.get(), 0));
}

}  // namespace platform
