#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace karvel {

class TMatchmakerService;

// The HTTP side of the server: every request, whatever its method and path, goes to the service.
class TMatchmakerHttpServer {
public:
    TMatchmakerHttpServer(TMatchmakerService& service, std::size_t maxBodyBytes, std::size_t threads);
    ~TMatchmakerHttpServer();

    // host is an address ("127.0.0.1", "::1", "0.0.0.0"); port 0 picks a free one. False when it cannot.
    bool Bind(const std::string& host, int port);
    int Port() const { return port_; }
    // Serves until Stop; false when serving could not start.
    bool Run();
    // From any thread; Run returns soon after.
    void Stop();
    bool IsRunning() const;

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
};

}  // namespace karvel
