#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// One prepared SQLite statement. Parameters bind by position with Bind(...), in order.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);

    bool Ok() const { return stmt != nullptr; }

    template <typename... Args>
    Statement& Bind(const Args&... args) {
        (BindOne(args), ...);
        return *this;
    }

    // Advances to the next row: true while a row is there.
    bool Step();
    // Runs to completion: true when it finished without an error.
    bool Run();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };

    template <typename T>
    void BindOne(const T& value) {
        int index = ++nextIndex;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            sqlite3_bind_null(stmt.get(), index);
        } else if constexpr (std::is_same_v<T, bool>) {
            sqlite3_bind_int64(stmt.get(), index, value ? 1 : 0);
        } else if constexpr (std::is_integral_v<T>) {
            sqlite3_bind_int64(stmt.get(), index, static_cast<sqlite3_int64>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            sqlite3_bind_double(stmt.get(), index, static_cast<double>(value));
        } else {
            std::string_view text(value);
            sqlite3_bind_text(stmt.get(), index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
    }

    std::unique_ptr<sqlite3_stmt, Finalizer> stmt;
    int nextIndex = 0;
    bool failed = false;
};
