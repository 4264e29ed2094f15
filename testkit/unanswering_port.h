#pragma once

#include "platform/sockets.h"

#include <cstdint>

namespace testkit {

// A port on 127.0.0.1 where nothing answers: its listener's queue is kept full and never accepted
// from, so a connect to it neither succeeds nor is refused; it waits until the caller gives up.
class UnansweringPort {
  public:
    UnansweringPort();
    ~UnansweringPort();
    UnansweringPort(const UnansweringPort&) = delete;
    UnansweringPort& operator=(const UnansweringPort&) = delete;

    // 0 when the listener could not be had.
    uint16_t Port() const { return port_; }

  private:
    platform::SocketHandle listener_ = platform::NoSocket;
    platform::SocketHandle filler_ = platform::NoSocket;
    uint16_t port_ = 0;
};

} // namespace testkit
