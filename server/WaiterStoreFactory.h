#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "WaiterStore.h"

namespace karvel {

// The store the --db value names: a postgresql:// (or postgres://) URI is PostgreSQL, anything else
// an SQLite file name or ":memory:".
class TWaiterStoreFactory {
public:
    // connections: how many the PostgreSQL store may open at once. Throws EStoreError.
    static std::unique_ptr<TWaiterStore> Open(const std::string& database, std::size_t connections);
    // The value as it may be shown: without a password.
    static std::string Shown(const std::string& database);
};

}  // namespace karvel
