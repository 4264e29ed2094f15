#pragma once

#include "messenger/messenger_line_splitter.h"
#include "platform/sockets.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Where the messaging service listens.
struct MessengerEndpoint {
    uint32_t address = 0; // IPv4, host byte order
    uint16_t port = 5300;
};

// What the connection asks of the program around it.
struct MessengerConnectionHooks {
    // A game connection is open and the player has a messenger account id.
    std::function<bool()> mayConnect;
    // The program is shutting down: no new connection is asked for.
    std::function<bool()> tearingDown;
    // Seconds of a clock that never jumps back.
    std::function<int64_t()> nowSeconds;
    // Where to connect now; nothing when the service's host is not known. Empty: the endpoint the
    // connection was made with.
    std::function<std::optional<MessengerEndpoint>()> endpoint;
    // One received line, its bytes without the NUL unit.
    std::function<void(std::span<const uint8_t>)> onLine;
};

// The connection to the messaging service. Every step is a zero-wait turn of the main loop: the
// connect is started and finished at later turns, and a send takes what the socket takes now.
class CGMSSock {
  public:
    static constexpr size_t SendCapacity = 65536;
    static constexpr int64_t ReconnectIntervalSeconds = 60;

    CGMSSock(MessengerEndpoint endpoint, MessengerConnectionHooks hooks);
    ~CGMSSock();
    CGMSSock(const CGMSSock&) = delete;
    CGMSSock& operator=(const CGMSSock&) = delete;

    // One network turn: finish a pending connect, receive once, send what waits, hand over lines.
    void Poll();
    // Offers the queued bytes to the socket once; true while bytes remain.
    bool FlushSend();
    void SplitLines();
    // Queues one line (its NUL unit is added) when it fits the free send space whole; false, and
    // nothing queued, when it does not.
    bool QueueLine(std::u16string_view line);
    // Rate-limited request to open the connection again.
    void Reconnect();
    // Starts connecting to the endpoint; false when that failed at once.
    bool Connect();
    void Close();

    // Takes over a socket that is already connected (a local pair in tests).
    void Attach(platform::SocketHandle handle);

    platform::SocketHandle Handle() const { return handle_; }
    bool IsConnecting() const { return connecting_; }
    size_t QueuedBytes() const { return send_.size(); }

  private:
    // Closes the socket after a failure and asks to open it again.
    void Drop();

    MessengerEndpoint endpoint_;
    MessengerConnectionHooks hooks_;
    platform::SocketHandle handle_ = platform::NoSocket;
    bool connecting_ = false;
    MessengerLineSplitter receive_;
    std::vector<uint8_t> send_;
};
