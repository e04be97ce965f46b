#include "PostgresTestDatabase.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

#include "PgConnection.h"

namespace karvel::test {

namespace {

namespace fs = std::filesystem;

std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The server: the ctest fixture's, or one of this process's own that the last object stops.
class TServer {
public:
    static TServer& Get() {
        static TServer server;
        return server;
    }
    ~TServer() {
        if (!ownState_.empty()) {
            std::string command = std::string(KARVEL_POSTGRES_FIXTURE) + " stop '" + ownState_ + "' >/dev/null 2>&1";
            [[maybe_unused]] int status = std::system(command.c_str());
            fs::remove_all(ownState_);
        }
    }
    const std::string& Uri() const { return uri_; }
    const std::string& Unavailable() const { return unavailable_; }

private:
    TServer() {
        fs::path state = KARVEL_POSTGRES_STATE;
        if (!(fs::exists(state / "uri") || fs::exists(state / "unavailable"))) {
            // Run by hand: a server of our own, watched by this process.
            ownState_ =
                (fs::temp_directory_path() / ("karvel-test-postgres-state-" + std::to_string(getpid()))).string();
            state = ownState_;
            std::string command = std::string(KARVEL_POSTGRES_FIXTURE) + " start '" + ownState_ + "' " +
                                  std::to_string(getpid()) + " >&2";
            if (std::system(command.c_str()) != 0) {
                unavailable_ = "tests/internet/postgres-fixture.sh could not start PostgreSQL (see above)";
                return;
            }
        }
        if (fs::exists(state / "unavailable")) {
            unavailable_ = ReadLine(state / "unavailable");
            return;
        }
        uri_ = ReadLine(state / "uri");
        if (uri_.empty()) unavailable_ = "the PostgreSQL fixture wrote no URI in " + state.string();
    }

    std::string uri_;
    std::string unavailable_;
    std::string ownState_;
};

// The fixture's URI ends in "/postgres": the same server, another database.
std::string UriOf(const std::string& database) {
    const std::string& admin = TServer::Get().Uri();
    return admin.substr(0, admin.rfind('/') + 1) + database;
}

std::mutex adminMutex;

}  // namespace

std::string TPostgresTestDatabase::Unavailable() { return TServer::Get().Unavailable(); }

TPostgresTestDatabase::TPostgresTestDatabase() {
    if (!Unavailable().empty()) throw std::runtime_error("no PostgreSQL for the tests: " + Unavailable());
    static std::atomic<int> counter = 0;
    name_ = "karvel_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    uri_ = UriOf(name_);
    Admin("CREATE DATABASE " + name_);
}

TPostgresTestDatabase::~TPostgresTestDatabase() {
    try {
        Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The server goes away with its folder at the end of the run anyway.
    }
}

void TPostgresTestDatabase::Admin(const std::string& sql) {
    std::lock_guard lock(adminMutex);
    TPgConnection admin(TServer::Get().Uri());
    admin.Execute(sql.c_str());
}

void TPostgresTestDatabase::Execute(const std::string& sql) {
    TPgConnection connection(uri_);
    connection.Execute(sql.c_str());
}

void TPostgresTestDatabase::DropConnections() {
    // Each waited for, so the next request finds its connection gone.
    Admin("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = '" + name_ + "'");
}

void TPostgresTestDatabase::AllowConnections(bool allow) {
    Admin("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS " + (allow ? "true" : "false"));
    if (!allow) DropConnections();
}

}  // namespace karvel::test
