#pragma once

#include <stdexcept>
#include <string>

namespace karvel {

// A waiter store that cannot open, read or write its database.
class EStoreError : public std::runtime_error {
public:
    explicit EStoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace karvel
