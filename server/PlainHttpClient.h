#pragma once

#include <string>
#include <string_view>

namespace karvel {

// What came back from one exchange; status 0 when the exchange failed (error says how).
struct TPlainHttpReply {
    int status = 0;
    std::string headers;
    std::string body;
    std::string error;
};

// A one-request HTTP/1.0 client over a plain socket, the way the game talks to the server: one
// connection per request, no keep-alive. Sends bytes exactly as given, so callers can send what a
// real client would not. For the tests and the load bench; loopback addresses are what they use.
class TPlainHttpClient {
public:
    // The game's request for a body line (the line's CR LF included by the caller).
    static std::string GameRequest(std::string_view host, int port, std::string_view body);
    // Connects to a numeric IPv4 or IPv6 address, sends request, reads the answer to its end. A
    // from address (another loopback address, say) is bound as the connection's own.
    static TPlainHttpReply Exchange(const std::string& host, int port, std::string_view request, int timeoutMs,
                                    const std::string& from = {});
    // A connected non-blocking socket, or -1 (error says why). For callers that send at their own pace.
    static int Connect(const std::string& host, int port, const std::string& from, int timeoutMs, std::string& error);
};

}  // namespace karvel
