#pragma once

#include <stdexcept>
#include <string>

namespace karvel {

// A waiter store that cannot open, read or write its database.
class EStoreError : public std::runtime_error {
public:
    explicit EStoreError(const std::string& message) : std::runtime_error(message) {}
};

// The database cannot be reached just now (a lost connection, a server restarting); asking again
// later may work.
class EStoreUnavailable : public EStoreError {
public:
    explicit EStoreUnavailable(const std::string& message) : EStoreError(message) {}
};

}  // namespace karvel
