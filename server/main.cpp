// karvel-matchmaker: lets Internet players of Karvel find each other.
#include <atomic>
#include <chrono>
#include <iostream>
#include <signal.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "MatchmakerHttpServer.h"
#include "MatchmakerOptions.h"
#include "MatchmakerService.h"
#include "StoreError.h"
#include "SystemMatchClock.h"
#include "WaiterStoreFactory.h"

int main(int argc, char** argv) {
    using namespace karvel;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    TMatchmakerOptionsParser::TResult parsed = TMatchmakerOptionsParser::Parse(arguments);
    if (!parsed.ok) {
        std::cerr << "karvel-matchmaker: " << parsed.error << "\n" << TMatchmakerOptionsParser::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << TMatchmakerOptionsParser::Usage();
        return 0;
    }

    // Signals are taken by one thread of our own; the request threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // Every connection is a descriptor: take what the system allows, and hold no more connections
    // than fit beside the database and the listener.
    TMatchmakerOptions options = parsed.options;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        constexpr rlim_t kSpare = 64;
        if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < options.limits.maxConnections + kSpare) {
            std::size_t fit = files.rlim_cur > 2 * kSpare ? files.rlim_cur - kSpare : kSpare;
            std::cerr << "karvel-matchmaker: the system allows " << files.rlim_cur << " open files; holding at most "
                      << fit << " connections\n";
            options.limits.maxConnections = fit;
        }
    }

    std::unique_ptr<TWaiterStore> store;
    try {
        // No more connections than request threads could use at once.
        store = TWaiterStoreFactory::Open(options.database,
                                          options.databaseConnections ? options.databaseConnections : options.threads);
    } catch (const EStoreError& error) {
        std::cerr << "karvel-matchmaker: " << error.what() << "\n";
        return 1;
    }
    TSystemMatchClock clock;
    TMatchmakerService service(*store, clock, options.limits);
    TMatchmakerHttpServer server(service, options.limits, options.threads, options.trustedProxies);
    bool ipv6 = options.host.find(':') != std::string::npos;
    std::string shownHost = ipv6 ? "[" + options.host + "]" : options.host;
    if (!server.Bind(options.host, options.port)) {
        std::cerr << "karvel-matchmaker: cannot listen on " << shownHost << ":" << options.port << "\n";
        return 1;
    }
    std::cout << "karvel-matchmaker: listening on " << shownHost << ":" << server.Port() << std::endl;

    // A stop signal can come before Run has started serving, when Stop alone would be lost: keep
    // asking until Run has returned.
    std::atomic<bool> runEnded = false;
    std::thread signalWaiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        while (!runEnded) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    bool served = server.Run();
    runEnded = true;
    // Run also ends when serving fails: wake the signal thread so it can be joined.
    kill(getpid(), SIGTERM);
    signalWaiter.join();
    if (!served) {
        std::cerr << "karvel-matchmaker: serving stopped with an error\n";
        return 1;
    }
    return 0;
}
