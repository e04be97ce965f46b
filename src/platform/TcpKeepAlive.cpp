#include "platform/TcpKeepAlive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace karvel {

bool EnableTcpKeepAlive(qintptr descriptor, const TKeepAlive& keepAlive) {
    if (descriptor < 0) return false;
    const int fd = static_cast<int>(descriptor);
    const int on = 1;
    const unsigned timeoutMs =
        static_cast<unsigned>(keepAlive.idleSeconds + keepAlive.intervalSeconds * keepAlive.probes) * 1000u;
    return setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &keepAlive.idleSeconds, sizeof keepAlive.idleSeconds) == 0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &keepAlive.intervalSeconds, sizeof keepAlive.intervalSeconds) ==
               0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &keepAlive.probes, sizeof keepAlive.probes) == 0 &&
           // Data that goes unacknowledged as long is given up too; keepalive asks only an idle link.
           setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeoutMs, sizeof timeoutMs) == 0;
}

}  // namespace karvel
