#pragma once

#include "platform/sockets.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// The messaging service's wire form, written from the service's side: UTF-16 units low byte first,
// every line ended by one NUL unit.
std::vector<uint8_t> MessengerLineBytes(std::u16string_view line);

// Cuts whole lines out of the bytes a client sends, in the order they came.
class MessengerLineReader {
  public:
    void Add(std::span<const uint8_t> bytes);
    std::optional<std::u16string> Next();

  private:
    std::vector<uint8_t> pending_;
};

// A messaging service on 127.0.0.1 for the connection's tests, driven step by step from the test's
// own thread, never waiting: the test pumps the client, then lets the peer take the connection, read
// what came and answer.
class MessengerPeer {
  public:
    MessengerPeer();
    ~MessengerPeer();
    MessengerPeer(const MessengerPeer&) = delete;
    MessengerPeer& operator=(const MessengerPeer&) = delete;

    uint16_t Port() const { return port_; }
    // Takes a waiting connection when there is one; true while a connection is held.
    bool AcceptWaiting();
    bool Connected() const { return connection_ != platform::NoSocket; }
    // How many connections were taken so far.
    int AcceptedCount() const { return accepted_; }
    // Every whole line that has arrived since the last call.
    std::vector<std::u16string> TakeLines();
    // One line and its NUL; false when the connection did not take it whole.
    bool Send(std::u16string_view line);
    bool SendBytes(std::span<const uint8_t> bytes);
    // The service ends the connection (the client sees its peer closing).
    void CloseConnection();

  private:
    platform::SocketHandle listening_ = platform::NoSocket;
    platform::SocketHandle connection_ = platform::NoSocket;
    uint16_t port_ = 0;
    int accepted_ = 0;
    MessengerLineReader reader_;
};

} // namespace testkit
