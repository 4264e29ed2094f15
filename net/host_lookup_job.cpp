#include "net/host_lookup_job.h"

#include <mutex>
#include <thread>
#include <utility>

struct HostLookupJob::Answer {
    std::mutex lock;
    bool done = false;
    std::vector<uint32_t> addresses;
};

HostLookupJob::HostLookupJob(std::string hostName, Lookup lookup) : answer_(std::make_shared<Answer>()) {
    std::thread([answer = answer_, hostName = std::move(hostName), lookup] {
        std::vector<uint32_t> addresses = lookup(hostName);
        const std::lock_guard<std::mutex> hold(answer->lock);
        answer->addresses = std::move(addresses);
        answer->done = true;
    }).detach();
}

std::optional<std::vector<uint32_t>> HostLookupJob::Result() const {
    const std::lock_guard<std::mutex> hold(answer_->lock);
    if (!answer_->done) {
        return std::nullopt;
    }
    return answer_->addresses;
}
