#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace karvel {

// One prepared statement, kept for the life of its store and reset after every use. Values only ever
// reach SQL through Bind.
class TSqliteStatement {
public:
    // Resets a query statement however the reading of its rows ends.
    class TResetOnExit {
    public:
        explicit TResetOnExit(TSqliteStatement& statement) : statement_(statement) {}
        ~TResetOnExit() { statement_.Reset(); }
        TResetOnExit(const TResetOnExit&) = delete;
        TResetOnExit& operator=(const TResetOnExit&) = delete;

    private:
        TSqliteStatement& statement_;
    };

    TSqliteStatement(sqlite3* db, std::string_view sql);
    ~TSqliteStatement();
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    TSqliteStatement& Bind(int index, std::int64_t value);
    TSqliteStatement& Bind(int index, std::string_view value);
    // True while it yields a row; false when done. Throws EStoreError on failure.
    bool Step();
    // Runs a statement that yields no rows, then resets it.
    void Run();
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace karvel
