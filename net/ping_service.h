#pragma once

#include <cstdint>

// The server ping: round trips and loss to the servers of the server list, measured on a worker
// thread of its own. Only what its callers ask of it is here so far.
class PingService {
  public:
    // Stops a running service and starts a new, empty one.
    static void Start();
    // A server to ping (host order): the new count, or -1 when the table is full.
    int32_t AddServer(uint32_t address);
};

// The running service, or null.
PingService* GetPingService();
