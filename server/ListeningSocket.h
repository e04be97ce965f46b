#pragma once

#include <string>

namespace karvel {

// A bound, listening TCP socket. IPv6 addresses listen dual-stack, so "::" also takes IPv4
// clients (they show as IPv4-mapped peers). Address reuse is on, port reuse is not: a second
// server cannot silently share the port.
class TListeningSocket {
public:
    TListeningSocket() = default;
    ~TListeningSocket();
    TListeningSocket(const TListeningSocket&) = delete;
    TListeningSocket& operator=(const TListeningSocket&) = delete;

    // host is a numeric address; port 0 picks a free one. False (error says why) when it cannot.
    bool Open(const std::string& host, int port, int backlog, std::string& error);
    int Fd() const { return fd_; }
    int Port() const { return port_; }
    void Close();
    // Forgets the socket without closing it: someone else has closed it.
    void Release() { fd_ = -1; }

private:
    int fd_ = -1;
    int port_ = -1;
};

}  // namespace karvel
