#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "MatchmakerLimits.h"
#include "TrustedProxies.h"

namespace karvel {

// The command line of karvel-matchmaker.
struct TMatchmakerOptions {
    std::string host;                     // a numeric IPv4 or IPv6 address
    int port = 0;                         // 0: any free port (the one chosen is printed)
    std::string database;                 // an SQLite file, ":memory:" or a postgresql:// URI
    std::size_t databaseConnections = 0;  // PostgreSQL only; 0: as many as threads
    std::size_t threads = 8;
    TMatchmakerLimits limits;
    TTrustedProxies trustedProxies;  // --trusted-proxy, each once or more
    bool help = false;
};

// Reads the arguments (without the program name); on failure ok is false and error says why.
class TMatchmakerOptionsParser {
public:
    struct TResult {
        bool ok = false;
        TMatchmakerOptions options;
        std::string error;
    };

    static TResult Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};

}  // namespace karvel
