#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>

namespace testkit {

// How many connections the demo server holds, in all and from one address, so that idle or half-open
// connections cannot take every descriptor the process has: the server keeps some for its own files
// (the account file it rewrites) and for the messaging service. When the process runs out all the
// same, the server stops looking at its listeners (which stay readable while no accept can succeed)
// until one of its connections closes or RetryAfter has passed.
// Every player of a demo on one machine comes from a loopback address: those addresses share only
// the cap in all, not one address's part of it.
class DemoConnectionLimits {
  public:
    using Clock = std::chrono::steady_clock;
    // A connection that has not logged in by then is closed.
    static constexpr std::chrono::seconds LoginDeadline{5};
    static constexpr size_t MostConnections = 512;
    static constexpr size_t MostPerAddress = 256;
    static constexpr size_t ReservedDescriptors = 64;
    static constexpr std::chrono::seconds RetryAfter{1};

    // The limits for a process that may hold descriptorLimit descriptors; 0 for either cap takes it
    // from there.
    DemoConnectionLimits(size_t descriptorLimit, size_t most, size_t mostPerAddress);

    // True, and the connection counted, when one more from the address fits.
    bool Admit(uint32_t address);
    // Whether every place is taken, so that only a connection closed first makes room.
    bool Full() const { return open_ >= most_; }
    void Release(uint32_t address);
    size_t Open() const { return open_; }
    size_t Most() const { return most_; }
    size_t MostPerAddressAllowed() const { return mostPerAddress_; }

    void RanOutOfDescriptors(Clock::time_point now) { pausedUntil_ = now + RetryAfter; }
    bool Accepting(Clock::time_point now) const { return now >= pausedUntil_; }

  private:
    size_t most_;
    size_t mostPerAddress_;
    size_t open_ = 0;
    std::map<uint32_t, size_t> byAddress_;
    Clock::time_point pausedUntil_{};
};

} // namespace testkit
