#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// TCP and UDP sockets as plain handles. Addresses and ports are in host byte order; every call leaves
// the byte-order conversion to this layer.
using SocketHandle = int;
inline constexpr SocketHandle NoSocket = -1;

enum class SocketStatus {
    Done,       // count bytes moved (0 for a receive means the peer closed)
    WouldBlock, // nothing moved now; try again at a later turn
    Failed,     // the connection is broken
};

struct SocketTransfer {
    SocketStatus status = SocketStatus::Failed;
    size_t count = 0;
    int errorCode = 0;
};

struct SocketReadiness {
    bool readable = false;
    bool writable = false;
    bool exceptional = false;
    bool failed = false; // the readiness test itself failed
};

SocketHandle OpenTcpSocket();
void CloseSocket(SocketHandle handle);

// Connects with the socket in blocking mode; gives up after timeoutMs so that an unreachable
// host cannot hold the caller for minutes.
bool ConnectSocket(SocketHandle handle, uint32_t address, uint16_t port, uint32_t timeoutMs);

bool SetSocketBlocking(SocketHandle handle, bool blocking);

// One send; never raises a signal when the peer has gone.
SocketTransfer SendOnSocket(SocketHandle handle, const uint8_t* bytes, size_t count);
// One receive into the given space.
SocketTransfer ReceiveOnSocket(SocketHandle handle, uint8_t* space, size_t capacity);

// Zero-wait readiness of one socket; write readiness is asked only when wantWrite is set.
SocketReadiness TestSocket(SocketHandle handle, bool wantWrite);

// Waits up to timeoutMs for any of the sockets to have input; true when one has.
bool WaitForSocketInput(std::span<const SocketHandle> handles, uint32_t timeoutMs);
// The same, and also for any of the writers to take more output.
bool WaitForSockets(std::span<const SocketHandle> readers, std::span<const SocketHandle> writers,
                    uint32_t timeoutMs);

// Blocking-mode receive and send limits, for peers that read and write synchronously.
bool SetSocketTimeouts(SocketHandle handle, uint32_t receiveTimeoutMs, uint32_t sendTimeoutMs);
// Makes the kernel's send buffer small, so that tests can force partial sends.
bool SetSocketSendBufferSize(SocketHandle handle, int bytes);

// The first IPv4 address of a host name, or nothing.
std::optional<uint32_t> LookUpHostIPv4(const char* hostName);
// The IPv4 address this end of a connected socket has, or 0 when it has none.
uint32_t LocalIPv4OfSocket(SocketHandle handle);

// A listening socket on the given address, with the system's full queue of waiting connections, so
// that a burst of them is not reset; port 0 takes an ephemeral one, reported in boundPort.
SocketHandle OpenListeningSocket(uint32_t address, uint16_t port, uint16_t& boundPort);
// A listening socket on the given address that keeps at most one connection waiting, on an
// ephemeral port: once one waits unaccepted, further connects get no answer at all.
SocketHandle OpenOneWaitingListeningSocket(uint32_t address, uint16_t& boundPort);
// Waits up to timeoutMs for a connection; NoSocket when none came. peerAddress, when given, receives
// the IPv4 address the connection came from. outOfDescriptors, when given, is set when a connection
// waits but no descriptor was left to take it with: it stays waiting, and the listener readable.
SocketHandle AcceptConnection(SocketHandle listening, uint32_t timeoutMs, uint32_t* peerAddress = nullptr,
                              bool* outOfDescriptors = nullptr);
// Both ends of a connected local stream pair.
bool OpenSocketPair(SocketHandle& first, SocketHandle& second);

// A non-blocking datagram socket bound to the given local address and port; port 0 takes an
// ephemeral one, reported in boundPort.
SocketHandle OpenDatagramSocket(uint32_t address, uint16_t port, uint16_t& boundPort);
// One datagram to the address and port; never raises a signal.
SocketTransfer SendDatagram(SocketHandle handle, uint32_t address, uint16_t port, const uint8_t* bytes,
                            size_t count);
// The next waiting datagram (cut to capacity) and who sent it; WouldBlock when none waits.
SocketTransfer ReceiveDatagram(SocketHandle handle, uint8_t* space, size_t capacity, uint32_t& fromAddress,
                               uint16_t& fromPort);

inline constexpr uint32_t LoopbackAddress = 0x7F000001u;

} // namespace platform
