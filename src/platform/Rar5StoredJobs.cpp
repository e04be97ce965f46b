#include "platform/Rar5StoredJobs.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/Rar5StoredDirectory.h"

namespace karvel {

namespace {

constexpr int kMostUnpackThreads = 4;
constexpr std::int64_t kBytesPerThread = 1 << 20;  // below this a thread costs more than it saves

}  // namespace

// The big members are dealt out first, each to the thread with the fewest bytes so far.
void UnpackStoredJobs(const QString& archive, std::vector<Rar5StoredJob>& jobs) {
    std::int64_t total = 0;
    for (const Rar5StoredJob& job : jobs) total += job.member->unpackedSize;
    const int threads = static_cast<int>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(total / kBytesPerThread, std::thread::hardware_concurrency()), 1, kMostUnpackThreads));
    std::vector<std::vector<Rar5StoredJob*>> shares(static_cast<std::size_t>(threads));
    std::vector<std::int64_t> load(static_cast<std::size_t>(threads), 0);
    std::vector<Rar5StoredJob*> bySize;
    for (Rar5StoredJob& job : jobs) bySize.push_back(&job);
    std::stable_sort(bySize.begin(), bySize.end(), [](const Rar5StoredJob* a, const Rar5StoredJob* b) {
        return a->member->unpackedSize > b->member->unpackedSize;
    });
    for (Rar5StoredJob* job : bySize) {
        const auto least = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        shares[least].push_back(job);
        load[least] += job->member->unpackedSize + 4096;  // a file of its own costs too
    }
    auto work = [&archive](const std::vector<Rar5StoredJob*>& share) {
        Rar5MemberUnpacker unpacker(archive);
        for (Rar5StoredJob* job : share) job->outcome = unpacker.Unpack(*job->member, job->keys, job->dest);
    };
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < shares.size(); ++i) helpers.emplace_back(work, std::cref(shares[i]));
    work(shares[0]);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace karvel
