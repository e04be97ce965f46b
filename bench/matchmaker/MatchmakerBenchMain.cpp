// karvel-matchmaker-bench: the matchmaking server under the load of many waiting players.
// By hand only (never a test): build/bin/karvel-matchmaker-bench --waiters 10000
// It starts build/bin/karvel-matchmaker itself on 127.0.0.1 (--servers N of them on one PostgreSQL
// database given by --db) and talks to nothing else.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "../window/ChildProcess.h"
#include "../window/ProcessStatus.h"
#include "HostileConnections.h"
#include "MatchmakerLoad.h"
#include "PostgresWaiterStore.h"
#include "RawHttpConnection.h"
#include "WaiterStoreFactory.h"

namespace {

using namespace karvel::bench;

long CurrentRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The port the server printed in its first line, once it has.
int WaitForPort(const std::string& outputFile, ChildProcess& server) {
    for (int i = 0; i < 500 && server.Running(); ++i) {
        std::ifstream output(outputFile);
        std::string line;
        if (std::getline(output, line) && line.find("listening on 127.0.0.1:") != std::string::npos)
            return std::atoi(line.c_str() + line.rfind(':') + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// Header lines of 1 KiB on one connection until total bytes went out or the server stopped taking
// them; prints what became of it and the server's memory before and after.
void TryHeaderFlood(int port, pid_t server, std::size_t totalBytes) {
    long before = CurrentRssKb(server);
    karvel::TRawHttpConnection connection(port, "127.0.0.2");
    connection.Send("POST /shared/netgame.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    std::size_t sent = connection.SendHeaderLines(totalBytes, 1024, 60000);
    int status = connection.ReadAnswer(5000);
    bool closed = connection.ClosedWithin(5000);
    long after = CurrentRssKb(server);
    std::printf(
        "header flood: %zu MiB of 1 KiB header lines tried on one connection, %zu KiB went out before the"
        " server stopped taking them; answer %d, %s; server RSS %ld KiB before, %ld KiB after (%+ld KiB)\n",
        totalBytes >> 20, sent >> 10, status, closed ? "closed" : "still open", before, after, after - before);
}

void PrintPhase(const char* name, const MatchmakerPhaseFigures& figures) {
    std::printf(
        "%-9s %9lld requests in %6.1f s = %8.0f req/s; latency p50 %6.2f ms, p99 %6.2f ms, max %7.2f ms;"
        " %lld failed, %lld late\n",
        name, static_cast<long long>(figures.requests), figures.seconds, figures.RequestsPerSecond(),
        figures.PercentileUs(50) / 1000.0, figures.PercentileUs(99) / 1000.0, figures.PercentileUs(100) / 1000.0,
        static_cast<long long>(figures.failures), static_cast<long long>(figures.late));
}

int Usage(const char* error) {
    if (error) std::cerr << "karvel-matchmaker-bench: " << error << "\n";
    std::cerr << "usage: karvel-matchmaker-bench [--waiters N] [--searchers N] [--poll SECONDS] [--search SECONDS]\n"
                 "         [--duration SECONDS] [--saturate SECONDS] [--threads N] [--server-threads N]\n"
                 "         [--db FILE|:memory:|postgresql://...] [--servers N] [--server PATH]\n"
                 "         [--slow N] [--idle N] [--header-flood MIB] [--server-option OPTION=VALUE]...\n"
                 "  --servers N      N servers on one PostgreSQL database (--db), the requests taking turns\n"
                 "  --slow N         N connections beside the load that send a byte every 2 s and never finish\n"
                 "  --idle N         N kept-alive connections beside the load, idle after one request\n"
                 "  --header-flood M first try M MiB of header lines on one connection, with the server's memory\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    MatchmakerLoadPlan plan;
    int serverThreads = 4;
    int serverCount = 1;
    std::string database = ":memory:";
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    std::string serverProgram = (self.parent_path() / "karvel-matchmaker").string();
    bool searchersGiven = false;
    int slow = 0, idle = 0;
    double floodMiB = 0;
    std::vector<std::string> serverOptions;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) return Usage(("missing value for " + option).c_str());
        std::string value = argv[++i];
        char* end = nullptr;
        double number = std::strtod(value.c_str(), &end);
        bool numeric = end && *end == '\0' && number >= 0;
        if (option == "--db") database = value;
        else if (option == "--server-option") {
            std::size_t equals = value.find('=');
            if (value.rfind("--", 0) != 0 || equals == std::string::npos) return Usage("--server-option --NAME=VALUE");
            serverOptions.push_back(value.substr(0, equals));
            serverOptions.push_back(value.substr(equals + 1));
        } else if (option == "--server") serverProgram = value;
        else if (!numeric) return Usage(("bad value for " + option).c_str());
        else if (option == "--waiters") plan.waiters = static_cast<int>(number);
        else if (option == "--searchers") plan.searchers = static_cast<int>(number), searchersGiven = true;
        else if (option == "--poll") plan.pollSeconds = number;
        else if (option == "--search") plan.searchSeconds = number;
        else if (option == "--duration") plan.durationSeconds = number;
        else if (option == "--saturate") plan.saturateSeconds = number;
        else if (option == "--threads") plan.threads = static_cast<int>(number);
        else if (option == "--server-threads") serverThreads = static_cast<int>(number);
        else if (option == "--servers") serverCount = static_cast<int>(number);
        else if (option == "--slow") slow = static_cast<int>(number);
        else if (option == "--idle") idle = static_cast<int>(number);
        else if (option == "--header-flood") floodMiB = number;
        else return Usage(("unknown option " + option).c_str());
    }
    // Bounded whatever is asked: the machine is shared.
    if (plan.waiters < 1 || plan.waiters > 100000) return Usage("--waiters is 1 to 100000");
    if (plan.threads < 1 || plan.threads > 8 || serverThreads < 1 || serverThreads > 8)
        return Usage("--threads and --server-threads are 1 to 8");
    if (plan.durationSeconds > 600 || plan.saturateSeconds > 120) return Usage("--duration <= 600, --saturate <= 120");
    if (plan.pollSeconds <= 0 || plan.pollSeconds >= 90 || plan.searchSeconds <= 0)
        return Usage("--poll is below the server's 90 s waiter lifetime, --search above 0");
    if (serverCount < 1 || serverCount > 4) return Usage("--servers is 1 to 4");
    if (serverCount > 1 && !karvel::TPostgresWaiterStore::IsUri(database))
        return Usage("several servers share a postgresql:// database (--db URI)");
    if (slow > 10000 || idle > 10000 || floodMiB > 1024)
        return Usage("--slow and --idle <= 10000, --header-flood <= 1024");
    if (!searchersGiven) plan.searchers = std::max(2, plan.waiters / 100);

    std::vector<std::string> outputFiles;
    // Every simulated player comes from 127.0.0.1, so the per-address rate and connection caps are
    // lifted for the bench. The bounds leave room for what an earlier run left in a shared database.
    std::vector<std::string> command = {serverProgram,
                                        "--listen",
                                        "127.0.0.1:0",
                                        "--db",
                                        database,
                                        "--threads",
                                        std::to_string(serverThreads),
                                        "--rate",
                                        "1000000000",
                                        "--burst",
                                        "1000000000",
                                        "--max-connections-per-address",
                                        "4000",
                                        "--max-waiters",
                                        std::to_string(3 * (plan.waiters + plan.searchers) + 16),
                                        "--max-invitations",
                                        std::to_string(3 * plan.waiters + 16)};
    command.insert(command.end(), serverOptions.begin(), serverOptions.end());
    // The connections beside the load are descriptors here too.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    std::vector<std::unique_ptr<ChildProcess>> servers;
    std::vector<int> ports;
    auto stopAll = [&] {
        for (auto& server : servers) server->Stop();
    };
    for (int n = 0; n < serverCount; ++n) {
        std::string outputFile =
            (std::filesystem::temp_directory_path() /
             ("karvel-matchmaker-bench-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".log"))
                .string();
        servers.push_back(std::make_unique<ChildProcess>());
        outputFiles.push_back(outputFile);
        if (!servers.back()->Start(command, ChildProcess::CurrentEnvironment(), outputFile)) {
            std::cerr << "karvel-matchmaker-bench: cannot start " << serverProgram << "\n";
            stopAll();
            return 1;
        }
        int port = WaitForPort(outputFile, *servers.back());
        if (port <= 0) {
            std::cerr << "karvel-matchmaker-bench: the server did not start listening (see " << outputFile << ")\n";
            stopAll();
            return 1;
        }
        ports.push_back(port);
        std::printf("server %d: %s on 127.0.0.1:%d, %d request threads; idle RSS %ld KiB\n", n + 1,
                    serverProgram.c_str(), port, serverThreads, CurrentRssKb(servers.back()->Pid()));
    }
    std::printf("database %s\n", karvel::TWaiterStoreFactory::Shown(database).c_str());
    std::printf(
        "%d waiters polling every %g s, %d searchers listing and inviting every %g s, for %g s on %d "
        "client threads; HTTP/1.0, a connection per request%s\n",
        plan.waiters, plan.pollSeconds, plan.searchers, plan.searchSeconds, plan.durationSeconds, plan.threads,
        serverCount > 1 ? ", requests taking turns among the servers" : "");

    if (floodMiB > 0) TryHeaderFlood(ports[0], servers[0]->Pid(), static_cast<std::size_t>(floodMiB * 1024 * 1024));
    std::vector<std::unique_ptr<HostileConnections>> hostile;
    if (slow > 0)
        hostile.push_back(
            std::make_unique<HostileConnections>("127.0.0.1", ports[0], HostileConnections::Kind::Slow, slow));
    if (idle > 0)
        hostile.push_back(
            std::make_unique<HostileConnections>("127.0.0.1", ports[0], HostileConnections::Kind::Idle, idle));
    for (auto& connections : hostile) connections->Start();
    if (!hostile.empty()) {
        // Let them all be open before the load begins.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (auto& connections : hostile) std::printf("beside the load: %d connections open\n", connections->Open());
    }

    MatchmakerLoad load("127.0.0.1", ports, plan);
    MatchmakerPhaseFigures steady = load.RunSteady();
    std::vector<long> steadyRss;
    for (auto& server : servers) steadyRss.push_back(CurrentRssKb(server->Pid()));
    PrintPhase("steady", steady);
    std::printf("invitations sent %lld, received %lld, lost %lld, unexpected %lld\n",
                static_cast<long long>(load.InvitationsSent()), static_cast<long long>(load.InvitationsReceived()),
                static_cast<long long>(load.InvitationsOutstanding()),
                static_cast<long long>(load.InvitationsUnexpected()));
    for (std::size_t n = 0; n < servers.size(); ++n)
        std::printf("server %zu RSS after the steady phase %ld KiB\n", n + 1, steadyRss[n]);
    if (plan.saturateSeconds > 0) {
        MatchmakerPhaseFigures saturate = load.RunSaturate();
        PrintPhase("saturate", saturate);
    }
    for (auto& connections : hostile) {
        connections->Stop();
        std::printf("beside the load: %d open at the end, closed by the server %lld times, %lld answered\n",
                    connections->Open(), static_cast<long long>(connections->ClosedByServer()),
                    static_cast<long long>(connections->Answered()));
    }
    for (std::size_t n = 0; n < servers.size(); ++n) {
        pid_t pid = servers[n]->Pid();
        std::printf("server %zu RSS now %ld KiB, peak %ld KiB, CPU %.1f s\n", n + 1, CurrentRssKb(pid),
                    ProcessStatus::PeakRssKb(pid), ProcessStatus::CpuNanoseconds(pid) / 1e9);
    }
    stopAll();
    for (const std::string& file : outputFiles) std::filesystem::remove(file);
    bool lost = load.InvitationsOutstanding() != 0 || load.InvitationsUnexpected() != 0;
    return lost || steady.failures != 0 ? 1 : 0;
}
