#include "PlainHttpClient.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace karvel {

namespace {

class TSocket {
public:
    explicit TSocket(int fd) : fd_(fd) {}
    ~TSocket() {
        if (fd_ >= 0) close(fd_);
    }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;
    int Fd() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

using TClock = std::chrono::steady_clock;

int RemainingMs(TClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, TClock::time_point deadline) {
    pollfd entry{fd, events, 0};
    while (true) {
        int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

TPlainHttpReply Failed(std::string error) {
    TPlainHttpReply reply;
    reply.error = std::move(error);
    return reply;
}

}  // namespace

std::string TPlainHttpClient::GameRequest(std::string_view host, int port, std::string_view body) {
    std::string request = "POST /shared/netgame.php HTTP/1.0\r\n";
    request += "Host: " + std::string(host) + ":" + std::to_string(port) + "\r\n";
    request += "Content-type: application/x-www-form-urlencoded\r\n";
    request += "Referer: NPX\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body;
    return request;
}

namespace {

bool NumericAddress(const std::string& host, int port, sockaddr_storage& address, socklen_t& size) {
    address = sockaddr_storage{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        size = sizeof(sockaddr_in);
        return true;
    }
    if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        size = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

int TPlainHttpClient::Connect(const std::string& host, int port, const std::string& from, int timeoutMs,
                              std::string& error) {
    sockaddr_storage address{};
    socklen_t addressSize = 0;
    if (!NumericAddress(host, port, address, addressSize)) {
        error = "not a numeric address: " + host;
        return -1;
    }
    TSocket socket(::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Fd() < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    if (!from.empty()) {
        sockaddr_storage own{};
        socklen_t ownSize = 0;
        if (!NumericAddress(from, 0, own, ownSize) || own.ss_family != address.ss_family ||
            bind(socket.Fd(), reinterpret_cast<sockaddr*>(&own), ownSize) != 0) {
            error = "cannot bind " + from + ": " + std::strerror(errno);
            return -1;
        }
    }
    auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    if (connect(socket.Fd(), reinterpret_cast<sockaddr*>(&address), addressSize) != 0) {
        if (errno != EINPROGRESS) {
            error = std::string("connect: ") + std::strerror(errno);
            return -1;
        }
        if (!WaitFor(socket.Fd(), POLLOUT, deadline)) {
            error = "connect timed out";
            return -1;
        }
        int failure = 0;
        socklen_t size = sizeof(failure);
        getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &failure, &size);
        if (failure != 0) {
            error = std::string("connect: ") + std::strerror(failure);
            return -1;
        }
    }
    return socket.Release();
}

TPlainHttpReply TPlainHttpClient::Exchange(const std::string& host, int port, std::string_view request, int timeoutMs,
                                           const std::string& from) {
    auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    std::string error;
    TSocket socket(Connect(host, port, from, timeoutMs, error));
    if (socket.Fd() < 0) return Failed(error);
    std::size_t sent = 0;
    while (sent < request.size()) {
        if (!WaitFor(socket.Fd(), POLLOUT, deadline)) return Failed("send timed out");
        ssize_t n = send(socket.Fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // The server may answer and close before it has read everything (a 413): read what it said.
        if (n < 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t expected = std::string::npos;  // the whole answer's size, once the headers tell it
    while (answer.size() < expected) {
        if (!WaitFor(socket.Fd(), POLLIN, deadline)) return Failed("answer timed out");
        ssize_t n = recv(socket.Fd(), buffer, sizeof(buffer), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) break;  // without a length, the answer ends where the server closes
        answer.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos && (headerEnd = answer.find("\r\n\r\n")) != std::string::npos) {
            std::string head = answer.substr(0, headerEnd + 2);
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t length = head.find("\r\ncontent-length:");
            if (length != std::string::npos)
                expected = headerEnd + 4 + std::strtoul(head.c_str() + length + 17, nullptr, 10);
        }
    }
    if (answer.compare(0, 9, "HTTP/1.0 ") != 0 && answer.compare(0, 9, "HTTP/1.1 ") != 0)
        return Failed("not an HTTP answer");
    if (headerEnd == std::string::npos || answer.size() < 12) return Failed("incomplete HTTP answer");
    TPlainHttpReply reply;
    reply.status = std::atoi(answer.substr(9, 3).c_str());
    reply.headers = answer.substr(0, headerEnd + 2);
    reply.body = answer.substr(headerEnd + 4);
    return reply;
}

}  // namespace karvel
