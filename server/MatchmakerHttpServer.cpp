#include "MatchmakerHttpServer.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <microhttpd.h>
#include <strings.h>
#include <vector>

#include "ClientAddress.h"
#include "MatchmakerService.h"

namespace karvel {

namespace {

constexpr int kBacklog = 1024;

// What one request has brought so far. Made when its request line arrives (the raw target, query
// and all, is only seen then) and freed when the library is done with the request.
struct TPendingRequest {
    std::string target;
    std::string body;
    bool headersChecked = false;
};

MHD_Result Reply(MHD_Connection* connection, int status, const std::string& body, bool close) {
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain");
    // A request refused for its size is not read to its end: the connection cannot go on.
    if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned int>(status), response);
    MHD_destroy_response(response);
    return queued;
}

bool Oversized(const char* contentLength, std::size_t limit) {
    if (!contentLength) return false;
    std::size_t value = 0;
    const char* end = contentLength + std::strlen(contentLength);
    auto [stop, error] = std::from_chars(contentLength, end, value);
    // An unreadable length is the library's to refuse; a huge one is ours.
    return error == std::errc::result_out_of_range || (error == std::errc() && value > limit);
}

}  // namespace

// libmicrohttpd's callbacks; they run on its threads and must not throw.
struct TMhdCallbacks {
    static void* RequestLine(void* cls, const char* uri, MHD_Connection*) {
        (void)cls;
        try {
            auto* request = new TPendingRequest;
            request->target = uri ? uri : "";
            return request;
        } catch (...) {
            return nullptr;
        }
    }

    static void Completed(void*, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode) {
        delete static_cast<TPendingRequest*>(*requestContext);
        *requestContext = nullptr;
    }

    static void Connection(void* cls, MHD_Connection* connection, void** socketContext,
                           MHD_ConnectionNotificationCode code) {
        auto& server = *static_cast<TMatchmakerHttpServer*>(cls);
        try {
            if (code == MHD_CONNECTION_NOTIFY_STARTED) {
                const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
                *socketContext = info ? server.deadlines_.Opened(info->connect_fd) : nullptr;
                // Before the library reads anything: a PROXY header is ours to take off.
                if (info && server.proxied_)
                    server.proxied_->Opened(connection, info->connect_fd, TMatchmakerHttpServer::PeerOf(connection));
            } else {
                if (server.proxied_) server.proxied_->Closed(connection);
                if (*socketContext) {
                    server.deadlines_.Closed(static_cast<TConnectionDeadlines::TEntry*>(*socketContext));
                    *socketContext = nullptr;
                }
            }
        } catch (...) {
            *socketContext = nullptr;
        }
    }

    static MHD_Result Request(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                              const char* upload, std::size_t* uploadSize, void** requestContext) {
        auto& server = *static_cast<TMatchmakerHttpServer*>(cls);
        auto* request = static_cast<TPendingRequest*>(*requestContext);
        if (!request) return MHD_NO;  // out of memory at its request line
        try {
            const TMatchmakerLimits& limits = server.limits_;
            if (!request->headersChecked) {
                // The first call comes with the headers whole, before any of the body.
                request->headersChecked = true;
                const MHD_ConnectionInfo* header =
                    MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
                if (header && header->header_size > limits.maxHeaderBytes)
                    return Reply(connection, 431, "request headers too large\n", true);
                // The game always sends a length; a chunked body could only be refused once it had
                // come (the library answers no sooner), so it is refused before.
                if (MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
                    return Reply(connection, 411, "a request body needs a Content-Length\n", true);
                if (Oversized(MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH),
                              limits.maxBodyBytes))
                    return Reply(connection, 413, "request too large\n", true);
                return MHD_YES;
            }
            if (*uploadSize > 0) {
                // The length was checked above; this only keeps a body within it whatever comes.
                if (request->body.size() + *uploadSize > limits.maxBodyBytes) return MHD_NO;
                request->body.append(upload, *uploadSize);
                *uploadSize = 0;
                return MHD_YES;
            }
            TMatchAnswer answer =
                server.service_.Handle(server.ClientAddressOf(connection), method, request->target, request->body);
            const MHD_ConnectionInfo* socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
            if (socket && socket->socket_context)
                server.deadlines_.Answered(static_cast<TConnectionDeadlines::TEntry*>(socket->socket_context));
            return Reply(connection, answer.status, answer.body, false);
        } catch (...) {
            return Reply(connection, 500, "internal error\n", true);
        }
    }

    // Behind trusted balancers the per-address cap is ours (TProxiedClients), not the library's.
    static MHD_Result Accept(void* cls, const sockaddr* address, socklen_t) {
        auto& server = *static_cast<TMatchmakerHttpServer*>(cls);
        try {
            return server.proxied_->Admit(TClientAddress::OfPeer(address)) ? MHD_YES : MHD_NO;
        } catch (...) {
            return MHD_NO;
        }
    }

    static MHD_Result ForwardedFor(void* cls, MHD_ValueKind, const char* key, const char* value) {
        if (key && value && strcasecmp(key, "X-Forwarded-For") == 0)
            static_cast<std::vector<std::string>*>(cls)->push_back(value);
        return MHD_YES;
    }

    // The library's own messages (a refused connection, a client that went away) are routine on an
    // Internet-facing server and would only flood the log.
    static void Log(void*, const char*, va_list) {}
};

TMatchmakerHttpServer::TMatchmakerHttpServer(TMatchmakerService& service, const TMatchmakerLimits& limits,
                                             std::size_t threads, const TTrustedProxies& proxies)
    : service_(service),
      limits_(limits),
      threads_(threads == 0 ? 1 : threads),
      deadlines_(std::chrono::milliseconds(limits.requestTimeMs), std::chrono::milliseconds(limits.idleTimeMs)),
      proxied_(proxies.Empty() ? nullptr
                               : std::make_unique<TProxiedClients>(proxies, limits.maxConnectionsPerAddress)) {}

TMatchmakerHttpServer::~TMatchmakerHttpServer() { Stop(); }

bool TMatchmakerHttpServer::Bind(const std::string& host, int port) {
    std::string error;
    return listener_.Open(host, port, kBacklog, error);
}

std::string TMatchmakerHttpServer::PeerOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return TClientAddress::OfPeer(info ? info->client_addr : nullptr);
}

std::string TMatchmakerHttpServer::ClientAddressOf(MHD_Connection* connection) const {
    std::string peer = PeerOf(connection);
    if (!proxied_) return peer;
    std::vector<std::string> forwardedFor;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &TMhdCallbacks::ForwardedFor, &forwardedFor);
    return proxied_->ClientOf(connection, peer, forwardedFor);
}

bool TMatchmakerHttpServer::Run() {
    if (listener_.Fd() < 0) return false;
    // The headers, the request line and the library's own bookkeeping share one pool per
    // connection; headers past maxHeaderBytes are refused before the pool is full.
    const std::size_t pool = limits_.maxHeaderBytes + 8 * 1024;
    // A backstop only: the deadlines end connections sooner.
    const auto inactivity =
        static_cast<unsigned int>((std::max(limits_.requestTimeMs, limits_.idleTimeMs) + 1999) / 1000);
    auto count = [](std::size_t value) { return static_cast<intptr_t>(value); };
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&TMhdCallbacks::Log), nullptr},
        {MHD_OPTION_LISTEN_SOCKET, listener_.Fd(), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, count(limits_.maxConnections), nullptr},
        // Every balanced connection comes from a balancer: per address, ours decides (TProxiedClients).
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, proxied_ ? 0 : count(limits_.maxConnectionsPerAddress), nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, count(pool), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, inactivity, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&TMhdCallbacks::Connection), this},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&TMhdCallbacks::Completed), this},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&TMhdCallbacks::RequestLine), this},
    };
    if (threads_ > 1) options.push_back({MHD_OPTION_THREAD_POOL_SIZE, count(threads_), nullptr});
    options.push_back({MHD_OPTION_END, 0, nullptr});
    MHD_Daemon* daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC, 0,
                                          proxied_ ? &TMhdCallbacks::Accept : nullptr, this, &TMhdCallbacks::Request,
                                          this, MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!daemon) return false;
    {
        std::unique_lock lock(mutex_);
        running_ = true;
        stopped_.wait(lock, [this] { return stopRequested_; });
        running_ = false;
    }
    // Stopping closes the listening socket, so its owner lets go of it first. Not quiesced: with a
    // pool of epoll threads, MHD_quiesce_daemon races them and now and then aborts the process
    // ("Failed to remove listen FD from epoll set", seen in the sanitizer build's tests).
    listener_.Release();
    MHD_stop_daemon(daemon);
    return true;
}

void TMatchmakerHttpServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    stopped_.notify_all();
}

bool TMatchmakerHttpServer::IsRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace karvel
