#include "MatchmakerHttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include "MatchmakerService.h"

namespace karvel {

namespace {

// httplib listens with a backlog of 5, too short for a server whose every client opens a new
// connection per request: a burst past it costs those clients a SYN retry of a second or more.
class TListeningServer : public httplib::Server {
public:
    bool WidenBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }
};

constexpr int kBacklog = 1024;

}  // namespace

TMatchmakerHttpServer::TMatchmakerHttpServer(TMatchmakerService& service, std::size_t maxBodyBytes, std::size_t threads)
    : server_(std::make_unique<TListeningServer>()) {
    std::size_t workers = threads == 0 ? 1 : threads;
    server_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // Larger bodies are answered 413 before they are read whole.
    server_->set_payload_max_length(maxBodyBytes);
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    server_->set_keep_alive_max_count(20);
    server_->set_keep_alive_timeout(5);
    // httplib's own default adds SO_REUSEPORT, which lets a second server bind the same port and
    // silently take half the requests; address reuse alone is enough for a quick restart.
    server_->set_socket_options([](socket_t socket) {
        int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    });

    auto handle = [&service](const httplib::Request& request, httplib::Response& response) {
        TMatchAnswer answer = service.Handle(request.remote_addr, request.method, request.target, request.body);
        response.status = answer.status;
        response.set_content(answer.body, "text/plain");
    };
    const std::string any = ".*";
    server_->Get(any, handle);
    server_->Post(any, handle);
    server_->Put(any, handle);
    server_->Patch(any, handle);
    server_->Delete(any, handle);
    server_->Options(any, handle);
    // Whatever httplib answers by itself (413, a request it cannot read) gets a text body too.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content(std::to_string(response.status) + "\n", "text/plain");
    });
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("internal error\n", "text/plain");
    });
}

TMatchmakerHttpServer::~TMatchmakerHttpServer() { Stop(); }

bool TMatchmakerHttpServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        port_ = server_->bind_to_any_port(host);
        if (port_ <= 0) return false;
    } else {
        if (!server_->bind_to_port(host, port)) return false;
        port_ = port;
    }
    static_cast<TListeningServer&>(*server_).WidenBacklog(kBacklog);
    return true;
}

bool TMatchmakerHttpServer::Run() { return server_->listen_after_bind(); }

void TMatchmakerHttpServer::Stop() { server_->stop(); }

bool TMatchmakerHttpServer::IsRunning() const { return server_->is_running(); }

}  // namespace karvel
