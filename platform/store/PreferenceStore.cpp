/*
 * Stores typed preferences in one SQLite table, where each row holds a key, the kind of its value
 * and the value as text. Setters convert to text and go through Write; getters go through Read and
 * accept a row only when its kind matches the type asked for. They all take the connection from
 * Db(), which falls back to a database in memory when no file is open, so preferences set then
 * last only until Close.
 */
#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>

#include "platform/core/Log.h"

namespace platform {

namespace {

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(std::string("Preference store: ") + (error != nullptr ? error : "error"));
        // The message was allocated by SQLite and has to be released with its own function.
        sqlite3_free(error);
    }
}

sqlite3* OpenAt(const char* file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file, &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the error text
        // and still has to be closed.
        Log::Error(std::string("Preference store cannot open: ") + sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    // A statement that meets another connection's lock retries for up to 2000 ms before it fails
    // as busy.
    sqlite3_busy_timeout(db, 2000);
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
    Exec(db,
         "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
         "value TEXT NOT NULL)");
    return db;
}

// Floats keep an invariant text form, so no locale ever changes what is stored.
std::string FloatText(float value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.1f becomes "0.1". It adds no terminating zero, hence the end pointer below.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

PreferenceStore::~PreferenceStore() {
    Close();
}

bool PreferenceStore::Open(const std::filesystem::path& file) {
    // Reopening drops the previous connection first, including one in memory together with its
    // contents.
    Close();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    db = OpenAt(file.c_str());
    return db != nullptr;
}

void PreferenceStore::Close() {
    if (db != nullptr) {
        sqlite3_close(db);
        db = nullptr;
    }
}

sqlite3* PreferenceStore::Db() const {
    // Opened on first need, even from const getters. This is also where calls end up after Open
    // has returned false.
    if (db == nullptr) {
        db = OpenAt(":memory:");
    }
    return db;
}

std::optional<PreferenceStore::Row> PreferenceStore::Read(const std::string& key) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(Db(), "SELECT kind, value FROM prefs WHERE key = ?", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        // A failed query looks the same to callers as a missing key, so getters answer with their
        // default.
        return std::nullopt;
    }
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Row> row;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement and is valid only until it is stepped or finalized, so
        // it is copied into the row first.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        row = Row{static_cast<Kind>(sqlite3_column_int(stmt, 0)), text != nullptr ? text : ""};
    }
    sqlite3_finalize(stmt);
    return row;
}

void PreferenceStore::Write(const std::string& key, Kind kind, const std::string& value) {
    sqlite3_stmt* stmt = nullptr;
    // An existing key is updated in place, kind included: SetString after SetInt turns the entry
    // into a string, and GetInt then returns its default.
    if (sqlite3_prepare_v2(Db(),
                           "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                           "value = excluded.value",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Preference store: ") + sqlite3_errmsg(Db()));
        return;
    }
    // The length is in bytes, and SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, static_cast<int>(kind));
    sqlite3_bind_text(stmt, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log::Error(std::string("Preference store: ") + sqlite3_errmsg(Db()));
    }
    sqlite3_finalize(stmt);
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return Read(key).has_value();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto row = Read(key);
    // Kinds are not converted: a value stored by SetFloat reads as the default here, even if it is
    // a whole number.
    if (!row || row->kind != Kind::Int) {
        return defaultValue;
    }
    // from_chars leaves its target alone when no number can be read or it is out of range, so
    // starting from the default makes that the answer.
    int value = defaultValue;
    std::from_chars(row->value.data(), row->value.data() + row->value.size(), value);
    return value;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto row = Read(key);
    if (!row || row->kind != Kind::Float) {
        return defaultValue;
    }
    float value = defaultValue;
    std::from_chars(row->value.data(), row->value.data() + row->value.size(), value);
    return value;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
    auto row = Read(key);
    if (!row || row->kind != Kind::String) {
        return defaultValue;
    }
    return row->value;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Write(key, Kind::Int, std::to_string(value));
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    Write(key, Kind::Float, FloatText(value));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Kind::String, value);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    // Deleting a key that does not exist matches no row and is not an error.
    if (sqlite3_prepare_v2(Db(), "DELETE FROM prefs WHERE key = ?", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }
}

void PreferenceStore::DeleteAll() {
    // Removes the rows but keeps the table, so the connection stays usable.
    Exec(Db(), "DELETE FROM prefs");
}

// Gives the stored text whatever the kind, so the integer 5 and the string "5" look alike in the
// result.
std::map<std::string, std::string> PreferenceStore::All() const {
    std::map<std::string, std::string> result;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(Db(), "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        return result;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        result[k != nullptr ? k : ""] = v != nullptr ? v : "";
    }
    sqlite3_finalize(stmt);
    return result;
}

}  // namespace platform
