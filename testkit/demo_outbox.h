#pragma once

#include "platform/sockets.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace testkit {

// What the demo server owes one client, handed to the socket as fast as the client takes it, so that
// the server's single loop never waits on one client. A client that stops reading while its answers
// pile up past the cap is not worth more memory: the server gives it up.
class DemoOutbox {
  public:
    // Far above the largest burst of answers (entering the world), which the socket's own buffers
    // mostly take at once anyway.
    static constexpr size_t DefaultCap = size_t{1} << 20;

    explicit DemoOutbox(size_t cap = DefaultCap) : cap_(cap) {}

    // Queues the bytes behind those still owed; false, and nothing queued, when they would not fit
    // under the cap.
    bool Add(std::span<const uint8_t> bytes);
    // Sends what the socket takes now, without waiting; false when the connection is broken.
    bool Flush(platform::SocketHandle handle);
    bool Empty() const { return Owed() == 0; }
    size_t Owed() const { return bytes_.size() - sent_; }

  private:
    size_t cap_;
    std::vector<uint8_t> bytes_;
    // How many of bytes_ went out already; dropped from the front when that is most of them.
    size_t sent_ = 0;
};

} // namespace testkit
