#include "PgConnection.h"

#include <cstring>
#include <libpq-fe.h>

namespace karvel {

namespace {

// A class of SQLSTATE that says the server went away or cannot take the connection now.
bool UnavailableState(std::string_view state) {
    return state.substr(0, 2) == "08" ||                                // connection exception
           state == "57P01" || state == "57P02" || state == "57P03" ||  // shutting down, crashed, starting
           state == "53300" ||                                          // too many connections
           state == "57014";                                            // statement_timeout: stuck behind a lock
}

bool ConflictState(std::string_view state) { return state == "40001" || state == "40P01"; }

std::string FirstLine(const char* message) {
    std::string text = message ? message : "";
    std::size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

TPgConnection::TPgConnection(const std::string& uri) {
    // Ours come first: whatever the URI says overrides them.
    const char* keywords[] = {"connect_timeout",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "tcp_user_timeout",
                              "application_name",
                              "dbname",
                              nullptr};
    const char* values[] = {"3", "10", "3", "3", "10000", "karvel-matchmaker", uri.c_str(), nullptr};
    connection_ = PQconnectdbParams(keywords, values, 1);
    if (!connection_) throw EStoreUnavailable("cannot reach the database: out of memory");
    if (PQstatus(connection_) != CONNECTION_OK) {
        std::string message = FirstLine(PQerrorMessage(connection_));
        PQfinish(connection_);
        connection_ = nullptr;
        throw EStoreUnavailable("cannot reach the database: " + message);
    }
    // Notices ("already exists, skipping") are no news for the log.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    // A stuck lock or a forgotten transaction answers 503 instead of holding request threads.
    Execute("SET statement_timeout = 5000");
    Execute("SET idle_in_transaction_session_timeout = 15000");
    // What a crash of the database could lose is the last moment's polls, which the players repeat
    // within 30 s; waiting for the disk at every commit would hold the table counts' rows meanwhile.
    Execute("SET synchronous_commit = off");
}

TPgConnection::~TPgConnection() {
    if (connection_) PQfinish(connection_);
}

bool TPgConnection::Broken() const { return !connection_ || PQstatus(connection_) != CONNECTION_OK; }

void TPgConnection::Fail(pg_result* result, std::string_view what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string sqlState = state ? state : "";
    std::string message = "database error (" + std::string(what.substr(0, 48)) +
                          "): " + FirstLine(result ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
    if (result) PQclear(result);
    if (Broken() || UnavailableState(sqlState)) throw EStoreUnavailable(message);
    if (ConflictState(sqlState)) throw EPgConflict(message);
    throw EStoreError(message);
}

TPgResult TPgConnection::Check(pg_result* result, std::string_view what) {
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, what);
    return TPgResult(result);
}

void TPgConnection::Execute(const char* sql) {
    if (Broken()) throw EStoreUnavailable("the database connection is lost");
    Check(PQexec(connection_, sql), sql);
}

TPgResult TPgConnection::Run(const TPgStatement& statement, const TPgParams& params) {
    if (Broken()) throw EStoreUnavailable("the database connection is lost");
    if (!prepared_.contains(statement.name)) {
        std::vector<Oid> types(statement.types.begin(), statement.types.end());
        Check(PQprepare(connection_, statement.name, statement.sql, static_cast<int>(types.size()), types.data()),
              statement.name);
        prepared_.insert(statement.name);
    }
    std::vector<const char*> values = params.Values();
    std::vector<int> lengths = params.Lengths();
    std::vector<int> formats(values.size(), 1);
    return Check(
        PQexecPrepared(connection_, statement.name, params.Count(), values.data(), lengths.data(), formats.data(), 1),
        statement.name);
}

std::string TPgConnection::Redacted(std::string_view uri) {
    std::string text(uri);
    std::size_t scheme = text.find("://");
    if (scheme != std::string::npos) {
        std::size_t start = scheme + 3;
        std::size_t hostEnd = text.find_first_of("/?", start);
        std::size_t at = text.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
        if (at != std::string::npos && at >= start) {
            std::size_t colon = text.find(':', start);
            if (colon != std::string::npos && colon < at) text.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // password=... as a query parameter or in a key=value string.
    for (std::size_t found = text.find("password="); found != std::string::npos;
         found = text.find("password=", found + 1)) {
        std::size_t valueStart = found + std::strlen("password=");
        std::size_t valueEnd = text.find_first_of("& ", valueStart);
        text.replace(valueStart, (valueEnd == std::string::npos ? text.size() : valueEnd) - valueStart, "***");
    }
    return text;
}

}  // namespace karvel
