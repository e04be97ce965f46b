/*
 * One URI test decides both which store is opened and whether the value is redacted for showing,
 * so the two cannot disagree about a name.
 */
#include "WaiterStoreFactory.h"

#include "PostgresWaiterStore.h"
#include "SqliteWaiterStore.h"

namespace karvel {

std::unique_ptr<TWaiterStore> TWaiterStoreFactory::Open(const std::string& database, std::size_t connections) {
    if (TPostgresWaiterStore::IsUri(database)) return std::make_unique<TPostgresWaiterStore>(database, connections);
    // `connections` plays no part for SQLite.
    return std::make_unique<TSqliteWaiterStore>(database);
}

std::string TWaiterStoreFactory::Shown(const std::string& database) {
    return TPostgresWaiterStore::IsUri(database) ? TPgConnection::Redacted(database) : database;
}

}  // namespace karvel
