#include "MatchmakerOptions.h"

#include <arpa/inet.h>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace karvel {

namespace {

bool ParseCount(const std::string& text, std::size_t low, std::size_t& out) {
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low) return false;
    out = value;
    return true;
}

bool ParseRate(const std::string& text, double& out) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return false;
    out = value;
    return true;
}

bool NumericAddress(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// "127.0.0.1:8088", "[::1]:8088", "[::]:8088".
bool ParseListen(const std::string& text, std::string& host, int& port) {
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        std::size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
        if (host.find(':') == std::string::npos) return false;
    } else {
        std::size_t colon = text.rfind(':');
        if (colon == std::string::npos) return false;
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (host.find(':') != std::string::npos) return false;  // IPv6 goes in brackets
    }
    std::size_t value = 0;
    if (!NumericAddress(host) || !ParseCount(portText, 0, value) || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

}  // namespace

std::string TMatchmakerOptionsParser::Usage() {
    return "usage: karvel-matchmaker --listen ADDRESS:PORT --db FILE|:memory:|postgresql://... [options]\n"
           "  --listen ADDRESS:PORT            numeric address, IPv6 in brackets ([::1]:8088); port 0 picks one\n"
           "  --db FILE|:memory:               SQLite database of the waiting players (one server)\n"
           "  --db postgresql://...            PostgreSQL database that several servers share (a libpq URI)\n"
           "  --db-connections N               PostgreSQL connections at most (as many as --threads)\n"
           "  --trusted-proxy ADDRESS          a load balancer whose PROXY header or X-Forwarded-For names\n"
           "                                   the client (numeric; once per balancer)\n"
           "  --threads N                      threads serving connections, each an event loop (8)\n"
           "  --rate R                         requests per second per client address (2)\n"
           "  --burst N                        requests a client address may send at once (30)\n"
           "  --max-addresses N                client addresses the rate limit tracks (100000)\n"
           "  --max-waiters N                  waiting players kept (50000)\n"
           "  --max-invitations N              invitations kept in all (50000)\n"
           "  --max-invitations-per-waiter N   invitations waiting for one player (8)\n"
           "  --max-listed N                   players named in one list answer (500)\n"
           "  --max-body BYTES                 largest request body (4096)\n"
           "  --max-header BYTES               largest request line and headers together (4096)\n"
           "  --request-time SECONDS           a connection's request must be whole this long after it opened (5)\n"
           "  --idle-time SECONDS              and its next one this long after an answer (10)\n"
           "  --max-connections N              connections held at once (4000)\n"
           "  --max-connections-per-address N  connections one client address may hold at once (16)\n"
           "  --waiter-lifetime SECONDS        a waiter not seen for this long is forgotten (90)\n"
           "  --invitation-lifetime SECONDS    an invitation not collected in this time is forgotten (300)\n";
}

TMatchmakerOptionsParser::TResult TMatchmakerOptionsParser::Parse(const std::vector<std::string>& arguments) {
    TResult result;
    TMatchmakerOptions& options = result.options;
    bool haveListen = false;
    auto count = [](std::size_t& target, std::size_t low) {
        return [&target, low](const std::string& value) { return ParseCount(value, low, target); };
    };
    auto seconds = [](std::int64_t& targetMs) {
        return [&targetMs](const std::string& value) {
            std::size_t parsed = 0;
            if (!ParseCount(value, 1, parsed) || parsed > 86400 * 365) return false;
            targetMs = static_cast<std::int64_t>(parsed) * 1000;
            return true;
        };
    };
    TMatchmakerLimits& limits = options.limits;
    std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--listen",
         [&](const std::string& value) { return haveListen = ParseListen(value, options.host, options.port); }},
        {"--db",
         [&](const std::string& value) {
             options.database = value;
             return !value.empty();
         }},
        {"--threads", count(options.threads, 1)},
        {"--db-connections", count(options.databaseConnections, 1)},
        {"--trusted-proxy", [&](const std::string& value) { return options.trustedProxies.Add(value); }},
        {"--rate", [&](const std::string& value) { return ParseRate(value, limits.requestsPerSecond); }},
        {"--burst", [&](const std::string& value) { return ParseRate(value, limits.requestBurst); }},
        {"--max-addresses", count(limits.maxTrackedAddresses, 1)},
        {"--max-waiters", count(limits.maxWaiters, 1)},
        {"--max-invitations", count(limits.maxInvitations, 1)},
        {"--max-invitations-per-waiter", count(limits.maxInvitationsPerWaiter, 1)},
        {"--max-listed", count(limits.maxListed, 1)},
        {"--max-body", count(limits.maxBodyBytes, 64)},
        {"--max-header", count(limits.maxHeaderBytes, 256)},
        {"--request-time", seconds(limits.requestTimeMs)},
        {"--idle-time", seconds(limits.idleTimeMs)},
        {"--max-connections", count(limits.maxConnections, 1)},
        {"--max-connections-per-address", count(limits.maxConnectionsPerAddress, 1)},
        {"--waiter-lifetime", seconds(limits.waiterLifetimeMs)},
        {"--invitation-lifetime", seconds(limits.invitationLifetimeMs)},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            result.ok = true;
            return result;
        }
        auto option = valued.find(argument);
        if (option == valued.end()) {
            result.error = "unknown argument '" + argument + "'";
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = argument + " needs a value";
            return result;
        }
        const std::string& value = arguments[++i];
        if (!option->second(value)) {
            result.error = "bad value '" + value + "' for " + argument;
            return result;
        }
    }
    if (options.threads > 64) {
        result.error = "--threads is at most 64";
        return result;
    }
    if (!haveListen) {
        result.error = "--listen ADDRESS:PORT is required";
        return result;
    }
    if (options.database.empty()) {
        result.error = "--db FILE|:memory:|postgresql://... is required";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace karvel
