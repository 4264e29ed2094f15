#pragma once

#include "net/game_connection.h"
#include "platform/sockets.h"

namespace nettest {

// A game connection on one end of a local socket pair: open, without ciphers, so what it queues
// stays readable in its send buffer.
class PairedConnection : public GameConnection {
  public:
    PairedConnection() {
        platform::OpenSocketPair(handle_, peer_);
        platform::SetSocketBlocking(handle_, false);
    }
    ~PairedConnection() override { platform::CloseSocket(peer_); }

    // Open again on a fresh socket pair after a close, as a new connection would be, keeping the
    // buffers it already has.
    void Reopen() {
        Close();
        platform::CloseSocket(peer_);
        platform::OpenSocketPair(handle_, peer_);
        platform::SetSocketBlocking(handle_, false);
    }

  private:
    platform::SocketHandle peer_ = platform::NoSocket;
};

} // namespace nettest
