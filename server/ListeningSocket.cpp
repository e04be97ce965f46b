/*
 * Opens a non-blocking TCP listener on a numeric IPv4 or IPv6 address and owns its descriptor
 * until it is closed or released. Open first closes the socket held before. It stores the new
 * descriptor and port only after bind and listen succeed, so a failed call leaves both at -1.
 */
#include "ListeningSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace karvel {

TListeningSocket::~TListeningSocket() { Close(); }

void TListeningSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = -1;
}

bool TListeningSocket::Open(const std::string& host, int port, int backlog, std::string& error) {
    Close();
    sockaddr_storage address{};
    socklen_t size = 0;
    // Both pointers view the same zeroed storage, which is large enough for either family; the
    // parse that succeeds decides which one is used.
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        size = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        size = sizeof(sockaddr_in6);
    } else {
        error = "not a numeric address: " + host;
        return false;
    }
    int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int on = 1, off = 0;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (address.ss_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, backlog) != 0) {
        // The error text is taken before close, which could change errno.
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t boundSize = sizeof(bound);
    // With port 0 the system picks the port at bind, so the real number is read back from the
    // socket.
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundSize);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    fd_ = fd;
    return true;
}

}  // namespace karvel
