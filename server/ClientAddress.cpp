/*
 * Turns a peer's socket address into numeric text by its address family, and gives an empty string
 * for a null pointer, another family or a failed conversion.
 */
#include "ClientAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace karvel {

std::string TClientAddress::OfPeer(const sockaddr* peer) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!peer) return {};
    if (peer->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(peer);
        return inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text)) ? text : std::string();
    }
    if (peer->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(peer);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            return inet_ntop(AF_INET, &v6->sin6_addr.s6_addr[12], text, sizeof(text)) ? text : std::string();
        return inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text)) ? text : std::string();
    }
    return {};
}

}  // namespace karvel
