#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace karvel::bench {

// How the simulated players behave.
struct MatchmakerLoadPlan {
    int waiters = 1000;
    int searchers = 10;
    double pollSeconds = 30;    // each waiter polls this often, the polls spread evenly over it
    double searchSeconds = 10;  // each searcher lists and invites this often
    double durationSeconds = 60;
    double saturateSeconds = 10;  // then every thread sends waits back to back for this long
    int threads = 4;
};

// Figures of one phase.
struct MatchmakerPhaseFigures {
    std::int64_t requests = 0;
    std::int64_t failures = 0;  // transport errors and answers other than 200
    std::int64_t late = 0;      // sent more than a second after they were due
    double seconds = 0;
    std::vector<std::int64_t> latenciesUs;

    double RequestsPerSecond() const { return seconds > 0 ? requests / seconds : 0; }
    std::int64_t PercentileUs(double percent) const;
    void Add(const MatchmakerPhaseFigures& other);
};

// Simulated game clients against running servers on a loopback address: one new HTTP/1.0
// connection per request, as the game makes them. With several servers (on one database) the
// requests take turns among them, as a round-robin load balancer would send them.
class MatchmakerLoad {
public:
    MatchmakerLoad(std::string host, std::vector<int> ports, MatchmakerLoadPlan plan);

    // The waiters' first polls, then polls and searches on their schedule, then one more poll of every
    // waiter that still has an invitation coming.
    MatchmakerPhaseFigures RunSteady();
    MatchmakerPhaseFigures RunSaturate();

    std::int64_t InvitationsSent() const { return sent_; }
    std::int64_t InvitationsReceived() const { return received_; }
    std::int64_t InvitationsUnexpected() const { return unexpected_; }
    std::int64_t InvitationsOutstanding();

private:
    struct Exchange {
        int status = 0;
        std::string body;
    };
    Exchange Send(const std::string& body, MatchmakerPhaseFigures& figures);
    void Poll(int waiter, MatchmakerPhaseFigures& figures);
    void Search(int searcher, MatchmakerPhaseFigures& figures, std::uint64_t& random);
    void SteadyThread(int thread, MatchmakerPhaseFigures& figures);

    std::string host_;
    std::vector<int> ports_;
    std::atomic<std::size_t> nextServer_ = 0;
    MatchmakerLoadPlan plan_;
    std::mutex mutex_;
    std::map<std::string, std::string> outstanding_;  // invitee -> inviter, while the invitation is on its way
    std::int64_t sent_ = 0;
    std::int64_t received_ = 0;
    std::int64_t unexpected_ = 0;
};

}  // namespace karvel::bench
