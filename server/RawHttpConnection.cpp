#include "RawHttpConnection.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PlainHttpClient.h"

namespace karvel {

namespace {

using TClock = std::chrono::steady_clock;

int LeftMs(TClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

TRawHttpConnection::TRawHttpConnection(int port, const std::string& from, const std::string& host)
    : fd_(TPlainHttpClient::Connect(host, port, from, 3000, error_)) {}

TRawHttpConnection::~TRawHttpConnection() {
    if (fd_ >= 0) close(fd_);
}

bool TRawHttpConnection::Send(std::string_view bytes) {
    if (fd_ < 0 || sendClosed_) return false;
    auto deadline = TClock::now() + std::chrono::seconds(3);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd entry{fd_, POLLOUT, 0};
            if (poll(&entry, 1, LeftMs(deadline)) <= 0) return false;
            continue;
        }
        sendClosed_ = true;
        return false;
    }
    return true;
}

std::size_t TRawHttpConnection::SendHeaderLines(std::size_t total, std::size_t lineBytes, int timeoutMs) {
    const std::string line = "X-Filler: " + std::string(lineBytes > 12 ? lineBytes - 12 : 1, 'f') + "\r\n";
    auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t sent = 0;
    while (sent < total && fd_ >= 0 && !sendClosed_ && LeftMs(deadline) > 0) {
        ssize_t n = send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            if (static_cast<std::size_t>(n) < line.size()) {
                // Keep the lines whole: finish this one before the next.
                if (!Send(std::string_view(line).substr(static_cast<std::size_t>(n)))) break;
                sent += line.size() - static_cast<std::size_t>(n);
            }
            continue;
        }
        if (n < 0 && (errno == EINTR)) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd entry{fd_, POLLOUT, 0};
            poll(&entry, 1, std::min(LeftMs(deadline), 200));
            continue;
        }
        sendClosed_ = true;
    }
    return sent;
}

bool TRawHttpConnection::ReadSome(int timeoutMs, bool& closed) {
    closed = false;
    if (fd_ < 0 || closed_) {
        closed = true;
        return false;
    }
    pollfd entry{fd_, POLLIN, 0};
    int ready = poll(&entry, 1, timeoutMs);
    if (ready <= 0) return true;
    char buffer[4096];
    ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
    if (n > 0) {
        received_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    closed_ = closed = true;
    return false;
}

bool TRawHttpConnection::ClosedWithin(int timeoutMs) {
    auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    bool closed = closed_;
    // One look even with no time to wait.
    do {
        ReadSome(LeftMs(deadline), closed);
    } while (!closed && LeftMs(deadline) > 0);
    return closed;
}

int TRawHttpConnection::ReadAnswer(int timeoutMs) {
    auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        std::size_t headerEnd = received_.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            std::size_t length = 0;
            std::string head = received_.substr(0, headerEnd + 2);
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t at = head.find("\r\ncontent-length:");
            if (at != std::string::npos) length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
            if (received_.size() >= headerEnd + 4 + length) {
                answer_ = received_.substr(0, headerEnd + 4 + length);
                received_.erase(0, answer_.size());
                if (answer_.compare(0, 5, "HTTP/") != 0 || answer_.size() < 12) return 0;
                return std::atoi(answer_.c_str() + 9);
            }
        }
        bool closed = false;
        const std::size_t before = received_.size();
        if (!ReadSome(LeftMs(deadline), closed)) return 0;
        if (received_.size() == before && LeftMs(deadline) == 0) return 0;
    }
}

}  // namespace karvel
