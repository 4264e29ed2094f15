/*
 * Measures round-trip times to servers with datagrams sent from a background thread. The worker
 * sends due pings, reads the replies into the entries and marks results as ready; it does not call
 * the callback itself. DeliverResults, run on its caller's thread, takes that mark and makes the
 * call. Both sides meet in one shared state under a mutex, which outlives the service if the
 * worker is slow to end. One service is current at a time: Start replaces it and Stop ends it.
 */
#include "net/ping_service.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/ticks.h"
#include "net/wire_order.h"
#include "platform/clock.h"
#include "platform/sockets.h"
#include "platform/thread_priority.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

constexpr uint16_t DatagramMark = 12000;
constexpr size_t FieldsRead = 7; // mark, index and tick
constexpr auto WorkerEndWait = std::chrono::milliseconds(5000);

// The current service; a fresh process state stops it.
struct PingServiceSlot {
    std::unique_ptr<PingService> service;
};

std::unique_ptr<PingService>& CurrentService() {
    return ContextObject<PingServiceSlot>().service;
}

} // namespace

struct PingService::Shared {
    explicit Shared(const PingSettings& chosen) : settings(chosen) { entries.reserve(MaxEntries); }

    const PingSettings settings;
    // Atomic because the worker's loop tests it without holding the lock.
    std::atomic<bool> stop{false};

    // Guards everything below.
    std::mutex lock;
    std::condition_variable workerEnded;
    std::condition_variable stopAsked;
    bool finished = false;
    std::vector<PingEntry> entries;
    platform::SocketHandle socket = platform::NoSocket;
    Callback callback = nullptr;
    uint32_t callbackTime = 0;
    bool resultsReady = false;
};

namespace {

using Shared = PingService::Shared;

void SendDue(Shared& shared, uint32_t now) {
    for (size_t index = 0; index < shared.entries.size(); ++index) {
        PingEntry& entry = shared.entries[index];
        // A failed send leaves lastSend alone, so the entry is due again at the next poll.
        if (ElapsedTicks(now, entry.lastSend) <= shared.settings.sendIntervalMs) {
            continue;
        }
        // Host order puts the first number of the dotted address on top; 127 means loopback.
        if (shared.settings.loopbackOnly && (entry.address >> 24) != 127) {
            continue;
        }
        std::array<uint8_t, PingService::DatagramSize> datagram{};
        WriteWireUInt16(datagram.data(), DatagramMark);
        // ReadReplies takes the index from byte 2 and the tick from bytes 3 to 6 of the reply, so
        // both layouts must change together.
        datagram[2] = static_cast<uint8_t>(index);
        // Only this program reads the tick back, so its byte order is ours to choose.
        WriteU32Le(datagram.data() + 3, now);
        const platform::SocketTransfer sent = platform::SendDatagram(
            shared.socket, entry.address, shared.settings.serverPort, datagram.data(), datagram.size());
        if (sent.status == platform::SocketStatus::Done) {
            entry.lastSend = now;
            ++entry.sent;
        }
    }
}

// Takes every waiting reply; true when there was at least one datagram. Each round trip ends when its
// reply is read, not when the poll began: a reply that arrives while the poll runs would otherwise
// count as faster than it was.
bool ReadReplies(Shared& shared) {
    bool anyRead = false;
    for (;;) {
        std::array<uint8_t, PingService::DatagramSize> reply{};
        uint32_t fromAddress = 0;
        uint16_t fromPort = 0;
        const platform::SocketTransfer got =
            platform::ReceiveDatagram(shared.socket, reply.data(), reply.size(), fromAddress, fromPort);
        if (got.status != platform::SocketStatus::Done) {
            return anyRead;
        }
        anyRead = true;
        const size_t index = reply[2];
        if (got.count < FieldsRead || index >= shared.entries.size()) {
            continue;
        }
        PingEntry& entry = shared.entries[index];
        // Anyone can send to our port; only the server the entry names speaks for it.
        if (fromAddress != entry.address) {
            continue;
        }
        AddRoundTrip(entry, ElapsedTicks(platform::MonotonicTickMs(), ReadU32Le(reply.data() + 3)));
    }
}

void Poll(Shared& shared) {
    std::lock_guard guard(shared.lock);
    if (shared.socket == platform::NoSocket) {
        uint16_t boundPort = 0;
        shared.socket = platform::OpenDatagramSocket(0, shared.settings.localPort, boundPort);
        if (shared.socket == platform::NoSocket) {
            return;
        }
    }
    const uint32_t now = platform::MonotonicTickMs();
    SendDue(shared, now);
    const bool anyRead = ReadReplies(shared);
    const uint32_t sinceReport = ElapsedTicks(now, shared.callbackTime);
    // With a result interval of 500 and a quiet interval of 2000, a reply 600 ms after the last
    // report makes results due at once; without replies they become due only after more than 2000
    // ms.
    const bool due = (anyRead && sinceReport >= shared.settings.resultIntervalMs) ||
                     sinceReport > shared.settings.quietIntervalMs;
    // Without a callback the report time stays put, so one set later need not wait out a fresh
    // interval.
    if (due && shared.callback != nullptr) {
        shared.resultsReady = true;
        shared.callbackTime = now;
    }
}

// Takes its own shared_ptr, so the state lasts as long as the thread, even a detached one.
void RunWorker(std::shared_ptr<Shared> shared) {
    if (shared->settings.lowPriority) {
        platform::LowerCurrentThreadPriority();
    }
    const auto rest = std::chrono::milliseconds(shared->settings.pollIntervalMs);
    while (!shared->stop.load()) {
        Poll(*shared);
        std::unique_lock guard(shared->lock);
        // The wait releases the lock, which lets other threads reach the entries between polls; a
        // stop request ends it early.
        shared->stopAsked.wait_for(guard, rest, [&] { return shared->stop.load(); });
    }
    std::lock_guard guard(shared->lock);
    platform::CloseSocket(shared->socket);
    shared->socket = platform::NoSocket;
    shared->finished = true;
    shared->workerEnded.notify_all();
}

} // namespace

void AddRoundTrip(PingEntry& entry, uint32_t roundTripMs) {
    entry.minimum = std::min(entry.minimum, roundTripMs);
    entry.maximum = std::max(entry.maximum, roundTripMs);
    // Wide enough that a long run of slow replies cannot overflow the running sum.
    const uint64_t total = uint64_t{roundTripMs} + uint64_t{entry.received} * entry.average;
    // Two replies averaging 40 ms, then one of 70, give (70 + 2 * 40) / 3 = 50. The division
    // rounds down, and received may rise only afterwards.
    entry.average = static_cast<uint32_t>(total / (uint64_t{entry.received} + 1));
    ++entry.received;
}

PingService::PingService(const PingSettings& settings) : shared_(std::make_shared<Shared>(settings)) {
    worker_ = std::thread(RunWorker, shared_);
}

PingService::~PingService() {
    std::unique_lock guard(shared_->lock);
    // Set under the lock, so the worker cannot test the flag, miss the notification and then sleep
    // its full rest.
    shared_->stop = true;
    shared_->stopAsked.notify_all();
    const bool ended = shared_->workerEnded.wait_for(guard, WorkerEndWait, [&] { return shared_->finished; });
    guard.unlock();
    // A worker that is still busy keeps the shared state alive and closes the socket itself.
    if (ended) {
        worker_.join();
    } else {
        worker_.detach();
    }
}

PingSettings& DefaultPingSettings() {
    static PingSettings settings;
    return settings;
}

void PingService::Start(const PingSettings& settings) {
    // The new service is built before reset deletes the old one, so without this stop two workers
    // would run at once and could compete for one local port.
    Stop();
    CurrentService().reset(new PingService(settings));
}

void PingService::Stop() {
    CurrentService().reset();
}

int PingService::AddServer(uint32_t address) {
    std::lock_guard guard(shared_->lock);
    if (shared_->entries.size() >= MaxEntries) {
        return -1;
    }
    PingEntry entry;
    entry.address = address;
    // Counts as just sent, so the first ping goes out once an interval has passed.
    entry.lastSend = platform::MonotonicTickMs();
    shared_->entries.push_back(entry);
    // The new count, not the index: the first server gives 1 and GetEntry(0) reads it.
    return static_cast<int>(shared_->entries.size());
}

std::optional<PingEntry> PingService::GetEntry(int n) const {
    std::lock_guard guard(shared_->lock);
    if (n < 0 || static_cast<size_t>(n) >= shared_->entries.size()) {
        return std::nullopt;
    }
    return shared_->entries[static_cast<size_t>(n)];
}

int PingService::Count() const {
    std::lock_guard guard(shared_->lock);
    return static_cast<int>(shared_->entries.size());
}

void PingService::SetCallback(Callback callback) {
    std::lock_guard guard(shared_->lock);
    shared_->callback = callback;
}

void PingService::ClearCallback() {
    std::lock_guard guard(shared_->lock);
    shared_->callback = nullptr;
    // Drops a pending report, so a callback set later does not receive it.
    shared_->resultsReady = false;
}

void PingService::DeliverResults() {
    Callback callback = nullptr;
    {
        std::lock_guard guard(shared_->lock);
        if (!shared_->resultsReady || shared_->callback == nullptr) {
            return;
        }
        // Cleared before the call, so a report marked during the callback is kept for the next
        // delivery.
        shared_->resultsReady = false;
        callback = shared_->callback;
    }
    // Called without the lock and as the last step: the callback may read the entries, or stop
    // and free this service.
    callback(0);
}

PingService* GetPingService() {
    return CurrentService().get();
}

void DeliverPingResults() {
    if (PingService* service = GetPingService()) {
        service->DeliverResults();
    }
}
