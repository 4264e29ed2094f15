#pragma once

#include "platform/sockets.h"

#include <cstdint>
#include <optional>

namespace platform {

// A TCP connection opened without waiting, for callers that must never stall their loop: start it,
// then ask at later turns whether it has finished.
enum class ConnectProgress {
    Connected,
    Pending,
    Failed,
};

// Opens a non-blocking TCP socket and starts connecting it. handle is NoSocket when the result is
// Failed; otherwise the caller owns it (CloseSocket).
ConnectProgress StartTcpConnect(uint32_t address, uint16_t port, SocketHandle& handle);

// Zero-wait test of a started connection: Pending until it is made or refused.
ConnectProgress TestTcpConnect(SocketHandle handle);

// The IPv4 address (host order) a connected TCP socket talks to; nothing for any other socket.
std::optional<uint32_t> PeerAddressOf(SocketHandle handle);

} // namespace platform
