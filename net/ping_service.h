#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

// The round trips to one listed server.
struct PingEntry {
    uint32_t address = 0; // IPv4, host order
    uint32_t sent = 0;
    uint32_t received = 0;
    uint32_t minimum = 1000; // milliseconds
    uint32_t maximum = 0;
    uint32_t average = 0;
    // When the last datagram went out; until then, when the entry was added.
    uint32_t lastSend = 0;
};

// Counts one reply that took roundTripMs.
void AddRoundTrip(PingEntry& entry, uint32_t roundTripMs);

// The service's ports and pace. The defaults are the servers'; tests use a port of their own.
struct PingSettings {
    uint16_t serverPort = 12000;
    uint16_t localPort = 12000; // 0: any free port
    uint32_t sendIntervalMs = 5000;
    // While replies come, results are reported at most this often; without replies, at least
    // every quietIntervalMs.
    uint32_t resultIntervalMs = 500;
    uint32_t quietIntervalMs = 5000;
    // How long the worker rests between polls; stopping the service wakes it at once.
    uint32_t pollIntervalMs = 1;
    // Pings only servers on this machine (127.x.x.x): tests and fuzzing feed the server list
    // addresses that must never receive a datagram.
    bool loopbackOnly = false;
    // The worker runs at the lowest priority, so that it never takes time from the game. Stopping
    // the service waits for the worker to end, and on a busy machine a thread at the lowest priority
    // may wait long for its turn: a test harness that opens and closes many lists keeps it at the
    // normal priority.
    bool lowPriority = true;
};

// What a service started without settings of its own uses; a test harness may restrict it.
PingSettings& DefaultPingSettings();

// Measures round trip and loss to the servers of the server list with small datagrams, on a worker
// thread of its own. The server list starts it and adds the servers; its window reads the entries,
// is told of new results, and stops the service when it closes. Every call but the worker's is on
// the main thread; the entries, the socket and the report time are shared under the service's lock.
class PingService {
  public:
    static constexpr int MaxEntries = 128;
    static constexpr size_t DatagramSize = 40;
    using Callback = void (*)(int);

    // Stops a running service and starts a new, empty one as the current service.
    static void Start(const PingSettings& settings = DefaultPingSettings());
    // Stops the worker, then frees the service; the current service becomes null at once.
    static void Stop();

    // The new count, or -1 when MaxEntries servers are listed already.
    int AddServer(uint32_t address);
    // A copy of entry n; nothing when n is not below the count.
    std::optional<PingEntry> GetEntry(int n) const;
    int Count() const;
    // Called with 0 on the main thread, from DeliverPingResults, when the worker has new results.
    void SetCallback(Callback callback);
    void ClearCallback();

    ~PingService();
    PingService(const PingService&) = delete;
    PingService& operator=(const PingService&) = delete;

    struct Shared;

  private:
    explicit PingService(const PingSettings& settings);
    friend void DeliverPingResults();
    void DeliverResults();

    // Kept alive by the worker as well, so that a worker that has not ended in time never reaches
    // freed memory.
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// The current service, or null.
PingService* GetPingService();
// Once per pass of the main loop: runs the current service's callback when results wait for it.
void DeliverPingResults();
