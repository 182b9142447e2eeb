/*
 * Opens the SQLite file, brings its tables up to the current layout, empties them on request and
 * keeps small key/value settings in the meta table. Open only sets up the connection, so
 * CreateSchema has to run before Clear, Meta or SetMeta can find their tables. Fixed SQL goes
 * through Exec, while SQL with values goes through Prepare and Bind. Failures come back as false
 * or an empty optional.
 */
#include "Database.h"

#include <iostream>
#include <string>

namespace {

// Every table of kSchema, for Clear to empty. A table added there must be added here too, or its
// rows outlive a Clear. The order is free because the schema declares no foreign keys.
constexpr const char* kTables[] = {
    "sections",      "lessons",     "games",       "profiles",         "tokens",
    "uploads",       "attachments", "purchases",   "finished_lessons", "finished_games",
    "organizations", "promo_codes", "redemptions", "bundles",          "payments",
    "events",        "meta",
};

// Each statement can run again on an existing database. The two-column primary keys allow one row
// per pair, so a profile can hold a given lesson in purchases only once, and the unique
// idempotence_key stops a second payment row with the same key. Email and phone are indexed but
// not unique: two profiles with the default empty phone are both accepted. Without foreign keys,
// deleting a profile leaves its rows in other tables.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sections(
  id INTEGER PRIMARY KEY, title TEXT NOT NULL, video_link TEXT NOT NULL DEFAULT '',
  position_index INTEGER NOT NULL, logo_path TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS lessons(
  id INTEGER PRIMARY KEY, section_id INTEGER NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL,
  description TEXT NOT NULL, video_link TEXT NOT NULL DEFAULT '', position_index INTEGER NOT NULL,
  price REAL NOT NULL DEFAULT 0, logo_path TEXT NOT NULL DEFAULT '', games TEXT NOT NULL DEFAULT '[]');
CREATE INDEX IF NOT EXISTS lessons_by_section ON lessons(section_id, position_index);
CREATE TABLE IF NOT EXISTS games(uuid TEXT PRIMARY KEY, lesson_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS profiles(
  id INTEGER PRIMARY KEY, login TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',
  phone_number TEXT NOT NULL DEFAULT '', password_hash TEXT NOT NULL DEFAULT '',
  full_name TEXT NOT NULL DEFAULT '', specialization TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL, balance REAL NOT NULL DEFAULT 0, billing_account_id INTEGER NOT NULL UNIQUE,
  logo_upload_id INTEGER NOT NULL DEFAULT 0, organization_id INTEGER NOT NULL DEFAULT 0,
  entry_organization_id INTEGER NOT NULL DEFAULT 0, organization_title TEXT NOT NULL DEFAULT '',
  activated INTEGER NOT NULL DEFAULT 1, authorities TEXT NOT NULL DEFAULT '["ROLE_USER"]',
  moderation_requested_at INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS profiles_by_email ON profiles(email);
CREATE INDEX IF NOT EXISTS profiles_by_phone ON profiles(phone_number);
CREATE TABLE IF NOT EXISTS tokens(hash TEXT PRIMARY KEY, profile_id INTEGER NOT NULL,
  created_at INTEGER NOT NULL, expires_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS uploads(
  id INTEGER PRIMARY KEY, owner_id INTEGER NOT NULL, file_name TEXT NOT NULL,
  meta_name TEXT NOT NULL, meta_extension TEXT NOT NULL, meta_size INTEGER NOT NULL,
  content_type TEXT NOT NULL, create_date TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attachments(profile_id INTEGER NOT NULL, upload_id INTEGER NOT NULL,
  position INTEGER NOT NULL, PRIMARY KEY(profile_id, upload_id));
CREATE TABLE IF NOT EXISTS purchases(profile_id INTEGER NOT NULL, lesson_id INTEGER NOT NULL,
  PRIMARY KEY(profile_id, lesson_id));
CREATE TABLE IF NOT EXISTS finished_lessons(profile_id INTEGER NOT NULL,
  lesson_id INTEGER NOT NULL, position INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(profile_id, lesson_id));
CREATE TABLE IF NOT EXISTS finished_games(profile_id INTEGER NOT NULL, uuid TEXT NOT NULL,
  position INTEGER NOT NULL, PRIMARY KEY(profile_id, uuid));
CREATE TABLE IF NOT EXISTS organizations(
  id INTEGER PRIMARY KEY, type TEXT NOT NULL, title TEXT NOT NULL, invite_code TEXT NOT NULL,
  invite_bonus INTEGER NOT NULL DEFAULT 0, email TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '', default_specialization TEXT NOT NULL DEFAULT '',
  logo_path TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS promo_codes(code TEXT PRIMARY KEY, coins INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS redemptions(profile_id INTEGER NOT NULL, code TEXT NOT NULL,
  PRIMARY KEY(profile_id, code));
CREATE TABLE IF NOT EXISTS bundles(id INTEGER PRIMARY KEY, price REAL NOT NULL,
  coin_count INTEGER NOT NULL, available INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS payments(
  id TEXT PRIMARY KEY, idempotence_key TEXT NOT NULL UNIQUE, request_digest TEXT NOT NULL,
  status TEXT NOT NULL, amount_value TEXT NOT NULL, currency TEXT NOT NULL,
  description TEXT NOT NULL, return_url TEXT NOT NULL, billing_account_id TEXT NOT NULL,
  bundle_id TEXT NOT NULL, created_at TEXT NOT NULL, seq INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY AUTOINCREMENT, batch INTEGER NOT NULL,
  event TEXT NOT NULL);
)SQL";

}  // namespace

std::optional<Database> Database::Open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) {
        std::cerr << "database: cannot open " << file << ": "
                  << (raw ? sqlite3_errmsg(raw) : "out of memory") << "\n";
        // SQLite usually hands back a handle even when opening fails, and it must still be closed,
        // after its error message has been read. Closing null does nothing.
        sqlite3_close(raw);
        return std::nullopt;
    }
    Database database;
    database.db.reset(raw);
    sqlite3_busy_timeout(raw, 2000);
    if (!database.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) {
        return std::nullopt;
    }
    return database;
}

bool Database::Exec(std::string_view sql) {
    // sqlite3_exec needs a terminated string, which a view does not promise. It runs several
    // statements in turn and stops at the first failure; the earlier ones stay in effect unless a
    // transaction encloses them.
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db.get(), text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "database: " << (error ? error : "error") << "\n";
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool Database::HasColumn(std::string_view table, std::string_view column) {
    Statement query = Prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    query.Bind(table, column);
    return query.Step();
}

bool Database::CreateSchema() {
    // This leaves tables that already exist as they are, so a column added later needs both its
    // place in kSchema and an ALTER step below. SQLite accepts a new NOT NULL column only with a
    // non-null default, which the existing rows then take.
    if (!Exec(kSchema)) {
        return false;
    }
    // Columns that databases of earlier versions lack. Tokens get their lifetime on the next
    // start; finished lessons keep their order by id.
    if (!HasColumn("tokens", "expires_at") &&
        !Exec("ALTER TABLE tokens ADD COLUMN expires_at INTEGER NOT NULL DEFAULT 0")) {
        return false;
    }
    if (!HasColumn("finished_lessons", "position") &&
        !Exec("ALTER TABLE finished_lessons ADD COLUMN position INTEGER NOT NULL DEFAULT 0")) {
        return false;
    }
    return true;
}

bool Database::Clear() {
    std::string sql = "BEGIN;";
    for (const char* table : kTables) {
        sql += "DELETE FROM ";
        sql += table;
        sql += ";";
    }
    // SQLite creates sqlite_sequence itself because events uses AUTOINCREMENT. Emptying it makes
    // the next event start again at seq 1. The single transaction keeps other connections from
    // seeing a half-emptied database.
    sql += "DELETE FROM sqlite_sequence; COMMIT;";
    return Exec(sql);
}

std::optional<std::string> Database::Meta(std::string_view key) {
    Statement query = Prepare("SELECT value FROM meta WHERE key = ?");
    query.Bind(key);
    // No row means the key was never set or Clear removed it; a stored empty value still comes
    // back as a string.
    if (!query.Step()) {
        return std::nullopt;
    }
    return query.Text(0);
}

bool Database::SetMeta(std::string_view key, std::string_view value) {
    // Setting a key twice, first to "1" and then to "2", leaves one row holding "2", as the
    // conflict on the primary key turns the insert into an update.
    return Prepare(
               "INSERT INTO meta(key, value) VALUES(?, ?) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .Bind(key, value)
        .Run();
}
