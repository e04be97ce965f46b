#pragma once

#include <set>
#include <string>
#include <string_view>

#include "PgResult.h"
#include "PgStatement.h"
#include "StoreError.h"

struct pg_conn;

namespace karvel {

// A transaction that collided with another server's (a serialisation failure, a deadlock, a row
// inserted meanwhile): running it again from the start will do.
class EPgConflict : public EStoreError {
public:
    explicit EPgConflict(const std::string& message) : EStoreError(message) {}
};

// One libpq connection. Failures throw: EStoreUnavailable when the server cannot be reached or the
// connection is lost (after which the connection is Broken), EPgConflict for a collision, EStoreError
// for anything else.
class TPgConnection {
public:
    // uri: a libpq connection URI or key=value string. Never blocks for more than a few seconds.
    explicit TPgConnection(const std::string& uri);
    ~TPgConnection();
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // A statement of fixed text without parameters (BEGIN, COMMIT, a migration).
    void Execute(const char* sql);
    // Prepares the statement on first use on this connection, then runs it.
    TPgResult Run(const TPgStatement& statement, const TPgParams& params = TPgParams());
    bool Broken() const;

    // The URI with any password left out, for messages.
    static std::string Redacted(std::string_view uri);

private:
    [[noreturn]] void Fail(pg_result* result, std::string_view what);
    TPgResult Check(pg_result* result, std::string_view what);

    pg_conn* connection_ = nullptr;
    std::set<std::string> prepared_;
};

}  // namespace karvel
