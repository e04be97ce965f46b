#include "ProxiedClients.h"

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

#include "ProxyProtocolHeader.h"

namespace karvel {

TProxiedClients::TProxiedClients(TTrustedProxies proxies, std::size_t maxPerAddress, int headerTimeoutMs)
    : proxies_(std::move(proxies)), maxPerAddress_(maxPerAddress), headerTimeoutMs_(headerTimeoutMs) {}

bool TProxiedClients::Admit(const std::string& peer) {
    if (proxies_.Trusts(peer)) return true;
    std::lock_guard lock(mutex_);
    auto found = perAddress_.find(peer);
    return found == perAddress_.end() || found->second < maxPerAddress_;
}

bool TProxiedClients::ReadHeader(int socket, std::string& client, bool& hadHeader) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(headerTimeoutMs_);
    char bytes[TProxyProtocolHeader::kMaxLength];
    std::size_t seen = 0;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd wanted{socket, POLLIN, 0};
        if (poll(&wanted, 1, static_cast<int>(left)) <= 0) continue;
        // Looked at, not taken: a connection without a header keeps its bytes for the HTTP library.
        ssize_t got = recv(socket, bytes, sizeof(bytes), MSG_PEEK);
        if (got <= 0) return false;
        TProxyProtocolHeader header =
            TProxyProtocolHeader::Parse(std::string_view(bytes, static_cast<std::size_t>(got)));
        switch (header.state) {
            case TProxyProtocolHeader::phNone:
                hadHeader = false;
                return true;
            case TProxyProtocolHeader::phInvalid:
                return false;
            case TProxyProtocolHeader::phComplete:
                hadHeader = true;
                client = header.source;
                return recv(socket, bytes, header.length, 0) == static_cast<ssize_t>(header.length);
            case TProxyProtocolHeader::phIncomplete:
                // The bytes there are all peeked again: wait a moment for more instead of spinning.
                if (static_cast<std::size_t>(got) == seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                seen = static_cast<std::size_t>(got);
                break;
        }
    }
}

void TProxiedClients::Opened(const void* connection, int socket, const std::string& peer) {
    TConnection opened;
    if (proxies_.Trusts(peer)) {
        bool hadHeader = false;
        std::string client;
        if (!ReadHeader(socket, client, hadHeader)) {
            shutdown(socket, SHUT_RDWR);
            return;
        }
        // A header that names nobody (the balancer's own health check) leaves the balancer the client.
        if (hadHeader) opened.client = client.empty() ? peer : client;
        if (hadHeader && !client.empty() && !proxies_.Trusts(client)) opened.counted = client;
    } else {
        opened.counted = peer;
    }
    std::lock_guard lock(mutex_);
    if (!opened.counted.empty() && perAddress_[opened.counted]++ >= maxPerAddress_) {
        if (--perAddress_[opened.counted] == 0) perAddress_.erase(opened.counted);
        shutdown(socket, SHUT_RDWR);
        return;
    }
    connections_[connection] = std::move(opened);
}

void TProxiedClients::Closed(const void* connection) {
    std::lock_guard lock(mutex_);
    auto found = connections_.find(connection);
    if (found == connections_.end()) return;
    if (!found->second.counted.empty()) {
        auto count = perAddress_.find(found->second.counted);
        if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    }
    connections_.erase(found);
}

std::string TProxiedClients::ClientOf(const void* connection, const std::string& peer,
                                      const std::vector<std::string>& forwardedFor) {
    {
        std::lock_guard lock(mutex_);
        auto found = connections_.find(connection);
        if (found != connections_.end() && !found->second.client.empty()) return found->second.client;
    }
    return proxies_.ClientOf(peer, forwardedFor);
}

}  // namespace karvel
