#pragma once

#include <string>
#include <vector>

namespace karvel {

class TPgConnection;

// The tables of the PostgreSQL waiter store, made and upgraded by the server itself. The database
// keeps the number of migrations applied (schema_version); a server applies the ones after it, in
// order, in one transaction under an advisory lock, so servers that start at once apply each once.
class TPgSchema {
public:
    // Every migration ever shipped, oldest first. Once shipped, one is never changed: a new one follows.
    static const std::vector<std::string>& Migrations();

    // Brings the database up to the given migrations; returns the version it then has. Throws
    // EStoreError when the database is newer than they are (a newer server has upgraded it).
    static int Upgrade(TPgConnection& connection, const std::vector<std::string>& migrations = Migrations());

    // Advisory lock keys (classid, objid) of the tables' housekeeping.
    static constexpr int kLockClass = 0x4B52564C;  // "KRVL"
    static constexpr int kMigrationLock = 1;
    static constexpr int kExpiryLock = 2;
};

}  // namespace karvel
