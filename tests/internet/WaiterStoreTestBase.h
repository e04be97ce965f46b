#pragma once

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "PostgresTestDatabase.h"
#include "WaiterStoreFactory.h"

namespace karvel::test {

// The two stores a test of the store table runs against.
enum class TStoreKind { sqlite, postgresql };

inline std::string StoreKindName(const testing::TestParamInfo<TStoreKind>& info) {
    return info.param == TStoreKind::sqlite ? "Sqlite" : "Postgresql";
}

// A database of the kind the test is run with, empty at the start, that several stores can open at
// once the way several servers would: an SQLite file, or a PostgreSQL database of the test's own.
class TWaiterStoreTest : public testing::TestWithParam<TStoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == TStoreKind::postgresql) {
            if (!TPostgresTestDatabase::Unavailable().empty())
                GTEST_SKIP() << "PostgreSQL is not there: " << TPostgresTestDatabase::Unavailable();
            postgres_ = std::make_unique<TPostgresTestDatabase>();
            database_ = postgres_->Uri();
        } else {
            static int counter = 0;
            database_ = testing::TempDir() + "waiter-store-" + std::to_string(getpid()) + "-" +
                        std::to_string(counter++) + ".sqlite";
        }
    }
    void TearDown() override {
        if (GetParam() == TStoreKind::sqlite)
            for (const char* suffix : {"", "-wal", "-shm"}) std::remove((database_ + suffix).c_str());
    }

    // Another store on the test's database, as another server would open it.
    std::unique_ptr<TWaiterStore> OpenStore(std::size_t connections = 4) {
        return TWaiterStoreFactory::Open(database_, connections);
    }
    bool Postgres() const { return GetParam() == TStoreKind::postgresql; }

    std::unique_ptr<TPostgresTestDatabase> postgres_;
    std::string database_;
};

}  // namespace karvel::test
