/*
 * Runs each host-name look-up on a detached thread that shares a lock-protected answer with the
 * jobs waiting for it. The constructor joins a look-up still running for the same resolver and
 * name, or starts a thread and enters its answer in a process-wide table. The thread fills the
 * answer, then removes that entry, while Result polls the answer under its own lock.
 */
#include "net/host_lookup_job.h"

#include "core/report.h"

#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

struct HostLookupAnswer {
    std::mutex lock;
    bool done = false;
    std::vector<uint32_t> addresses;
};

namespace {

// The look-ups whose threads still run, by resolver and name. Never destroyed: a worker thread may
// still finish while the process exits.
struct RunningLookupTable {
    std::mutex lock;
    std::map<std::pair<HostLookupJob::Lookup, std::string>, std::shared_ptr<HostLookupAnswer>> byName;
};

RunningLookupTable& Running() {
    static RunningLookupTable* table = new RunningLookupTable;
    return *table;
}

// Stays out of the table, so a later job for the same name tries afresh.
std::shared_ptr<HostLookupAnswer> FailedAnswer() {
    auto answer = std::make_shared<HostLookupAnswer>();
    answer->done = true;
    return answer;
}

void LookUp(std::shared_ptr<HostLookupAnswer> answer, std::string hostName, HostLookupJob::Lookup lookup) {
    std::vector<uint32_t> addresses = lookup(hostName);
    {
        const std::lock_guard<std::mutex> hold(answer->lock);
        answer->addresses = std::move(addresses);
        answer->done = true;
    }
    RunningLookupTable& running = Running();
    const std::lock_guard<std::mutex> hold(running.lock);
    const auto found = running.byName.find({lookup, hostName});
    // Between done being set and this erase, a constructor can put a newer look-up under the same
    // key. Comparing the pointers keeps that newer entry.
    if (found != running.byName.end() && found->second == answer) {
        running.byName.erase(found);
    }
}

} // namespace

HostLookupJob::HostLookupJob(std::string hostName, Lookup lookup) {
    RunningLookupTable& running = Running();
    const std::lock_guard<std::mutex> hold(running.lock);
    const auto key = std::make_pair(lookup, hostName);
    if (const auto found = running.byName.find(key); found != running.byName.end()) {
        // Table lock first, then answer lock. The worker releases the answer lock before it takes
        // the table lock, so the two cannot deadlock.
        const std::lock_guard<std::mutex> holdAnswer(found->second->lock);
        if (!found->second->done) {
            answer_ = found->second;
            return;
        }
    }
    if (running.byName.size() >= MostLookupsAtOnce) {
        ReportError("Cannot look up %s: %zu other host names are still being looked up", hostName.c_str(),
                    running.byName.size());
        answer_ = FailedAnswer();
        return;
    }
    answer_ = std::make_shared<HostLookupAnswer>();
    try {
        // The table lock is still held, so even a resolver that returns at once cannot reach its
        // erase before the entry is inserted below.
        std::thread(LookUp, answer_, hostName, lookup).detach();
    } catch (const std::system_error& failure) {
        ReportError("Cannot look up %s: %s", hostName.c_str(), failure.what());
        answer_ = FailedAnswer();
        return;
    }
    running.byName.insert_or_assign(key, answer_);
}

std::optional<std::vector<uint32_t>> HostLookupJob::Result() const {
    const std::lock_guard<std::mutex> hold(answer_->lock);
    if (!answer_->done) {
        return std::nullopt;
    }
    return answer_->addresses;
}

size_t HostLookupJob::RunningLookups() {
    RunningLookupTable& running = Running();
    const std::lock_guard<std::mutex> hold(running.lock);
    return running.byName.size();
}
