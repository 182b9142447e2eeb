/*
 * Wraps preparing, stepping and reading one SQLite statement. A failed prepare is logged and
 * leaves the statement empty, after which Step and Run return false. The column readers need a
 * row, so call them only after Step has returned true.
 */
#include "Statement.h"

#include <iostream>

Statement::Statement(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK) {
        std::cerr << "database: cannot prepare \"" << sql << "\": " << sqlite3_errmsg(db) << "\n";
        sqlite3_finalize(raw);
        return;
    }
    stmt.reset(raw);
}

bool Statement::Step() {
    if (!stmt || failed) {
        return false;
    }
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        // Step returns false both at the end and on an error; this flag lets Run tell them apart
        // and stops further stepping.
        failed = true;
        std::cerr << "database: " << sqlite3_errmsg(sqlite3_db_handle(stmt.get())) << "\n";
    }
    return false;
}

bool Statement::Run() {
    while (Step()) {
    }
    return stmt && !failed;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt.get(), column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(stmt.get(), column);
}

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt.get(), column);
    if (text == nullptr) {
        return {};
    }
    // The length comes from SQLite, asked after the text call, so zero bytes inside the text are
    // kept.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), column)));
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt.get(), column) == SQLITE_NULL;
}
