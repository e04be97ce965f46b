#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "network/matchmaking/MatchmakingMessages.h"
#include "network/matchmaking/THttpClient.h"
#include "platform/TThreadedTimer.h"

namespace karvel {

class TMatchmakerHost;

// The matchmaking client of the network window: the four requests to the server (wait, list,
// invitation, removal), the poll timer while this player waits, the reading of the answers and
// every failure text. It knows no widget; the host shows what it reports.
class TMatchmaker {
public:
    static const QString kPath;               // "/shared/netgame.php"
    static const QString kServerAddressName;  // the setting "ServerAddress"
    static const QString kDefaultServerAddress;
    static constexpr int kFirstPollMs = 10000;
    static constexpr int kPollMs = 30000;

    // The host's own IPv4 addresses in dotted form; nullopt when they cannot be found.
    using AddressSource = std::function<std::optional<QStringList>()>;

    // `bodyFolder` is where send.htt is written (the package folder); `scheduler` drives the poll.
    TMatchmaker(TMatchmakerHost& host, TScheduler& scheduler, const QString& bodyFolder);
    ~TMatchmaker();
    TMatchmaker(const TMatchmaker&) = delete;
    TMatchmaker& operator=(const TMatchmaker&) = delete;

    void PostWaiting();
    // Fills the setup dialog's list from the answer; nothing while a request is in progress.
    void RequestPlayerList();
    void PostInvitation(const QString& address, const QString& name);
    // Only while the poll timer runs, which it stops.
    void PostRemoval(const QString& kind);
    void GetLocalAddresses();
    void WaitingTimerTimer();

    // The answer handlers of the HTTP client.
    void HTTPSuccess(const QString& command, const QByteArray& body);
    void HTTPFailure();
    void HTTPConnectionFailed();
    void HTTPInvalidHost();

    // The poll of a waiting player: the first request after 10 s.
    void StartWaiting();
    void StopWaiting();
    TThreadedTimer& WaitingTimer() { return waitingTimer_; }
    THttpClient& HTTP() { return http_; }

    const QString& LocalAddresses() const { return localAddresses_; }
    bool ListRequest() const { return listRequest_; }
    QString BodyFile() const { return bodyFile_; }
    // The last body sent, as written to send.htt.
    const QByteArray& LastBody() const { return lastBody_; }

    // For tests and tools: where the local addresses come from.
    void SetAddressSource(AddressSource source) { addressSource_ = std::move(source); }
    static std::optional<QStringList> InterfaceAddresses();

private:
    void Send(TMatchmakingRequest kind, const TMatchmakingFields& fields);
    void ReportError(TMatchmakingRequest kind, const QString& text);
    TMatchmakingFields Fields() const;
    void ShowListFailure(const QString& text);

    TMatchmakerHost& host_;
    THttpClient http_;
    TThreadedTimer waitingTimer_;
    QString bodyFile_;
    QString localAddresses_;
    bool listRequest_ = false;
    QByteArray lastBody_;
    AddressSource addressSource_ = &TMatchmaker::InterfaceAddresses;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace karvel
