#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace karvel {

// The PROXY protocol header (versions 1 and 2) a load balancer sends ahead of a connection's own
// bytes to say whose connection it passes on.
struct TProxyProtocolHeader {
    enum TState {
        phIncomplete,  // the bytes so far may still become a header: read more
        phNone,        // the connection does not begin with one
        phInvalid,     // it begins as one but is not a header
        phComplete,    // a header of `length` bytes
    };
    TState state = phIncomplete;
    std::size_t length = 0;
    // The client's address in TClientAddress form; empty for a header that names none (a
    // balancer's own health check: v1 UNKNOWN, v2 LOCAL or a family other than TCP).
    std::string source;

    // Reads a header at the start of bytes (the connection's first bytes, or all of them so far).
    static TProxyProtocolHeader Parse(std::string_view bytes);
    // Bytes enough for any header this accepts.
    static constexpr std::size_t kMaxLength = 16 + 1024;
};

}  // namespace karvel
