#include "MatchmakerLoad.h"

#include <algorithm>
#include <chrono>
#include <queue>
#include <thread>

#include "PlainHttpClient.h"

namespace karvel::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Built by appending: GCC 12 warns falsely (-Wrestrict) about "w" + std::to_string(...).
std::string NumberedName(char prefix, int index) {
    std::string name(1, prefix);
    name += std::to_string(index);
    return name;
}
std::string WaiterName(int index) { return NumberedName('w', index); }
std::string SearcherName(int index) { return NumberedName('s', index); }

std::string WaitBody(const std::string& name) {
    return "g=Karvel&t=wait&n=" + name + "&ip=192.168.0.5I10.0.0.7&gt=0&p=-1&nv=10&haveip=0\r\n";
}

std::uint64_t NextRandom(std::uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

}  // namespace

std::int64_t MatchmakerPhaseFigures::PercentileUs(double percent) const {
    if (latenciesUs.empty()) return 0;
    std::vector<std::int64_t> sorted = latenciesUs;
    std::size_t index = static_cast<std::size_t>(percent / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return sorted[index];
}

void MatchmakerPhaseFigures::Add(const MatchmakerPhaseFigures& other) {
    requests += other.requests;
    failures += other.failures;
    late += other.late;
    latenciesUs.insert(latenciesUs.end(), other.latenciesUs.begin(), other.latenciesUs.end());
}

MatchmakerLoad::MatchmakerLoad(std::string host, std::vector<int> ports, MatchmakerLoadPlan plan)
    : host_(std::move(host)), ports_(std::move(ports)), plan_(plan) {}

MatchmakerLoad::Exchange MatchmakerLoad::Send(const std::string& body, MatchmakerPhaseFigures& figures) {
    int port = ports_[nextServer_++ % ports_.size()];
    auto start = Clock::now();
    TPlainHttpReply reply =
        TPlainHttpClient::Exchange(host_, port, TPlainHttpClient::GameRequest(host_, port, body), 10000);
    figures.latenciesUs.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    ++figures.requests;
    if (reply.status != 200) ++figures.failures;
    return Exchange{reply.status, std::move(reply.body)};
}

void MatchmakerLoad::Poll(int waiter, MatchmakerPhaseFigures& figures) {
    std::string name = WaiterName(waiter);
    Exchange answer = Send(WaitBody(name), figures);
    if (answer.status != 200 || answer.body.rfind("nc|", 0) != 0) return;
    // "nc|ADDRESS|NAME|GAMETYPE"
    std::size_t first = answer.body.find('|', 3);
    std::size_t second = first == std::string::npos ? first : answer.body.find('|', first + 1);
    std::string inviter = second == std::string::npos ? "" : answer.body.substr(first + 1, second - first - 1);
    std::lock_guard lock(mutex_);
    auto found = outstanding_.find(name);
    if (found != outstanding_.end() && found->second == inviter) {
        ++received_;
        outstanding_.erase(found);
    } else {
        ++unexpected_;
    }
}

void MatchmakerLoad::Search(int searcher, MatchmakerPhaseFigures& figures, std::uint64_t& random) {
    std::string name = SearcherName(searcher);
    Exchange list = Send("g=Karvel&t=gl&n=" + name + "&ip=10.0.0.9&gt=0&p=-1&nv=10&haveip=0\r\n", figures);
    if (list.status != 200 || list.body.empty()) return;
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.body.size();) {
        std::size_t end = list.body.find("\r\n", start);
        if (end == std::string::npos) break;
        names.push_back(list.body.substr(start, list.body.find('|', start) - start));
        start = end + 2;
    }
    if (names.empty()) return;
    // One invitation on its way per waiter at a time: a second from the same searcher would replace the
    // first, and that would not be a loss.
    std::string invitee;
    {
        std::lock_guard lock(mutex_);
        for (int attempt = 0; attempt < 8 && invitee.empty(); ++attempt) {
            const std::string& candidate = names[NextRandom(random) % names.size()];
            if (!outstanding_.contains(candidate)) invitee = candidate;
        }
        if (invitee.empty()) return;
        outstanding_[invitee] = name;
        ++sent_;
    }
    Exchange invite = Send(
        "g=Karvel&t=nc&n=" + name + "&ip=10.0.0.9&gt=0&p=-1&nip=127.0.0.1&nn=" + invitee + "&haveip=0\r\n", figures);
    if (invite.status != 200) {
        std::lock_guard lock(mutex_);
        auto found = outstanding_.find(invitee);
        if (found != outstanding_.end() && found->second == name) outstanding_.erase(found);
        --sent_;
    }
}

void MatchmakerLoad::SteadyThread(int thread, MatchmakerPhaseFigures& figures) {
    struct Event {
        Clock::time_point due;
        int index;  // waiters 0..N-1, then searchers
        bool operator>(const Event& other) const { return due > other.due; }
    };
    std::priority_queue<Event, std::vector<Event>, std::greater<>> events;
    auto begin = Clock::now();
    auto end =
        begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan_.durationSeconds));
    auto poll = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan_.pollSeconds));
    auto search = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan_.searchSeconds));
    for (int i = thread; i < plan_.waiters; i += plan_.threads)
        events.push({begin + poll * i / std::max(1, plan_.waiters), i});
    for (int j = thread; j < plan_.searchers; j += plan_.threads)
        events.push({begin + search * j / std::max(1, plan_.searchers), plan_.waiters + j});
    std::uint64_t random = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(thread + 1);
    while (!events.empty()) {
        Event event = events.top();
        if (event.due >= end) break;
        events.pop();
        std::this_thread::sleep_until(event.due);
        if (Clock::now() - event.due > std::chrono::seconds(1)) ++figures.late;
        if (event.index < plan_.waiters) {
            Poll(event.index, figures);
            events.push({event.due + poll, event.index});
        } else {
            Search(event.index - plan_.waiters, figures, random);
            events.push({event.due + search, event.index});
        }
    }
}

MatchmakerPhaseFigures MatchmakerLoad::RunSteady() {
    std::vector<MatchmakerPhaseFigures> perThread(static_cast<std::size_t>(plan_.threads));
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < plan_.threads; ++t)
        threads.emplace_back([this, t, &perThread] { SteadyThread(t, perThread[static_cast<std::size_t>(t)]); });
    for (std::thread& thread : threads) thread.join();
    // Whoever still has an invitation coming polls once more, as the game would within 30 s.
    std::vector<int> pending;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [invitee, inviter] : outstanding_) pending.push_back(std::stoi(invitee.substr(1)));
    }
    for (int waiter : pending) Poll(waiter, perThread[0]);
    MatchmakerPhaseFigures total;
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const MatchmakerPhaseFigures& figures : perThread) total.Add(figures);
    return total;
}

MatchmakerPhaseFigures MatchmakerLoad::RunSaturate() {
    std::vector<MatchmakerPhaseFigures> perThread(static_cast<std::size_t>(plan_.threads));
    auto start = Clock::now();
    auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan_.saturateSeconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < plan_.threads; ++t) {
        threads.emplace_back([this, t, end, &perThread] {
            MatchmakerPhaseFigures& figures = perThread[static_cast<std::size_t>(t)];
            for (int i = t; Clock::now() < end; i += plan_.threads) {
                if (i >= plan_.waiters) i = t;
                Send(WaitBody(WaiterName(i)), figures);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    MatchmakerPhaseFigures total;
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const MatchmakerPhaseFigures& figures : perThread) total.Add(figures);
    return total;
}

std::int64_t MatchmakerLoad::InvitationsOutstanding() {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(outstanding_.size());
}

}  // namespace karvel::bench
