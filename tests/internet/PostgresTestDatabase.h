#pragma once

#include <memory>
#include <string>

namespace karvel {
class TPgConnection;
}

namespace karvel::test {

// A database of its own on the tests' PostgreSQL server, dropped again at the end. The server is the
// one tests/internet/postgres-fixture.sh started for ctest (its state folder is
// build/tests/internet-postgres); a test binary run by hand starts one itself, stopped when it exits.
class TPostgresTestDatabase {
public:
    // Why there is no server to test against (empty when there is one): the reason to skip with.
    static std::string Unavailable();

    // Throws std::runtime_error when it cannot make the database.
    TPostgresTestDatabase();
    ~TPostgresTestDatabase();
    TPostgresTestDatabase(const TPostgresTestDatabase&) = delete;
    TPostgresTestDatabase& operator=(const TPostgresTestDatabase&) = delete;

    // The libpq URI a server is given as --db.
    const std::string& Uri() const { return uri_; }
    const std::string& Name() const { return name_; }

    // SQL of fixed text run in this database as its owner.
    void Execute(const std::string& sql);
    // Ends every session in it, as a server restart or a lost network would.
    void DropConnections();
    // While false, no one can connect to it (and those connected are dropped).
    void AllowConnections(bool allow);

private:
    void Admin(const std::string& sql);

    std::string name_;
    std::string uri_;
};

}  // namespace karvel::test
