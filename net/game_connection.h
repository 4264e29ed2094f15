#pragma once

#include "net/connection.h"

// The connection class of the game: decides what a lost connection means and routes every
// received packet to its handler. A packet its handler finds malformed is reported with its id and
// length, then dropped, or the connection is closed when the handler asks for that.
class GameConnection : public Connection {
  public:
    void OnDisconnect(const char* reason) override;
    void OnPacket(std::span<const uint8_t> packet) override;
};

// Ids a background session in stream mode still handles; every other packet it drops.
bool IsBackgroundSessionPacket(uint8_t id);
