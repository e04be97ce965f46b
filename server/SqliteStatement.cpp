#include "SqliteStatement.h"

#include <sqlite3.h>

#include "StoreError.h"

namespace karvel {

TSqliteStatement::TSqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
        throw EStoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
}

TSqliteStatement::~TSqliteStatement() { sqlite3_finalize(statement_); }

TSqliteStatement& TSqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK)
        throw EStoreError(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, std::string_view value) {
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw EStoreError(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
    return *this;
}

bool TSqliteStatement::Step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    std::string message = std::string("database error: ") + sqlite3_errmsg(db_);
    Reset();
    throw EStoreError(message);
}

void TSqliteStatement::Run() {
    while (Step()) {}
    Reset();
}

void TSqliteStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t TSqliteStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string TSqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

}  // namespace karvel
