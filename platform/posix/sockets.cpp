/*
 * Wraps the system's IPv4 stream and datagram sockets, with addresses and ports in host byte order
 * on the caller's side. A handle is opened by connecting, listening, accepting or pairing, and the
 * caller then owns it and closes it. Transfers report a status, a byte count and the error number,
 * so that a call to be repeated can be told from a real failure. The waiting functions use poll,
 * and their plain yes or no does not say which socket is ready; testing a single socket does.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = htonl(address);
    socketAddress.sin_port = htons(port);
    return socketAddress;
}

// An interrupted call moved no data, so it is reported like a full or empty buffer and the caller
// simply tries again.
bool IsWouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// 2500 ms gives 2 s and 500000 µs. The remainder is split off because tv_usec must stay below one
// million.
timeval MakeTimeval(uint32_t milliseconds) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(milliseconds / 1000);
    value.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
    return value;
}

} // namespace

SocketHandle OpenTcpSocket() {
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return handle < 0 ? NoSocket : handle;
}

void CloseSocket(SocketHandle handle) {
    if (handle >= 0) {
        close(handle);
    }
}

// A timeoutMs of 0 sets no limit, as a zero SO_SNDTIMEO means wait without end. The limit is
// cleared again afterwards, or it would also cut short later sends; for the same reason
// SetSocketTimeouts must come after this call. On failure the handle stays open and still belongs
// to the caller.
bool ConnectSocket(SocketHandle handle, uint32_t address, uint16_t port, uint32_t timeoutMs) {
    // On Linux the send time-out also bounds a blocking connect.
    const timeval limit = MakeTimeval(timeoutMs);
    setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const sockaddr_in target = MakeAddress(address, port);
    int result;
    do {
        result = connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (result != 0 && errno == EINTR);
    const timeval none{};
    setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    if (result != 0) {
        return false;
    }
    const int on = 1;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

bool SetSocketBlocking(SocketHandle handle, bool blocking) {
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) {
        return false;
    }
    // The other status flags are read first and kept, because F_SETFL replaces the whole set.
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(handle, F_SETFL, wanted) == 0;
}

SocketTransfer SendOnSocket(SocketHandle handle, const uint8_t* bytes, size_t count) {
    // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which ends the process
    // by default. Done may cover fewer bytes than count, so the caller sends the rest.
    const ssize_t sent = send(handle, bytes, count, MSG_NOSIGNAL);
    if (sent >= 0) {
        return {SocketStatus::Done, static_cast<size_t>(sent), 0};
    }
    const int error = errno;
    return {IsWouldBlock(error) ? SocketStatus::WouldBlock : SocketStatus::Failed, 0, error};
}

// Done with 0 bytes, when capacity is not 0, means that the peer has closed its side; it is not
// the same as WouldBlock.
SocketTransfer ReceiveOnSocket(SocketHandle handle, uint8_t* space, size_t capacity) {
    const ssize_t received = recv(handle, space, capacity, 0);
    if (received >= 0) {
        return {SocketStatus::Done, static_cast<size_t>(received), 0};
    }
    const int error = errno;
    return {IsWouldBlock(error) ? SocketStatus::WouldBlock : SocketStatus::Failed, 0, error};
}

SocketReadiness TestSocket(SocketHandle handle, bool wantWrite) {
    pollfd entry{handle, static_cast<short>(POLLIN | POLLPRI | (wantWrite ? POLLOUT : 0)), 0};
    SocketReadiness readiness;
    const int result = poll(&entry, 1, 0);
    if (result < 0) {
        readiness.failed = true;
        return readiness;
    }
    // A hang-up shows as readable: the receive that follows reports the close.
    readiness.readable = (entry.revents & (POLLIN | POLLHUP)) != 0;
    readiness.writable = wantWrite && (entry.revents & POLLOUT) != 0;
    // poll reports POLLERR, POLLNVAL and POLLHUP even though they were not asked for. After a
    // failed connect, for one, exceptional is set even if wantWrite is false.
    readiness.exceptional = (entry.revents & (POLLERR | POLLNVAL | POLLPRI)) != 0;
    return readiness;
}

// Negative handles are left out; with none left, poll just sleeps for the time-out and the result
// is false. A timeoutMs of 0xFFFFFFFF turns into -1, which poll takes as wait without end. An
// interrupted wait also gives false, before the time is up.
bool WaitForSocketInput(std::span<const SocketHandle> handles, uint32_t timeoutMs) {
    std::vector<pollfd> entries;
    entries.reserve(handles.size());
    for (const SocketHandle handle : handles) {
        if (handle >= 0) {
            entries.push_back({handle, POLLIN, 0});
        }
    }
    return poll(entries.data(), entries.size(), static_cast<int>(timeoutMs)) > 0;
}

// A handle may stand in both lists and then gets two entries. A hang-up or error on one of them
// also ends the wait with true.
bool WaitForSockets(std::span<const SocketHandle> readers, std::span<const SocketHandle> writers,
                    uint32_t timeoutMs) {
    std::vector<pollfd> entries;
    entries.reserve(readers.size() + writers.size());
    for (const SocketHandle handle : readers) {
        if (handle >= 0) {
            entries.push_back({handle, POLLIN, 0});
        }
    }
    for (const SocketHandle handle : writers) {
        if (handle >= 0) {
            entries.push_back({handle, POLLOUT, 0});
        }
    }
    return poll(entries.data(), entries.size(), static_cast<int>(timeoutMs)) > 0;
}

// 0 means no limit. When setting the receive limit fails, the send limit is not tried.
bool SetSocketTimeouts(SocketHandle handle, uint32_t receiveTimeoutMs, uint32_t sendTimeoutMs) {
    const timeval receiveLimit = MakeTimeval(receiveTimeoutMs);
    const timeval sendLimit = MakeTimeval(sendTimeoutMs);
    return setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &receiveLimit, sizeof receiveLimit) == 0 &&
           setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit) == 0;
}

bool SetSocketSendBufferSize(SocketHandle handle, int bytes) {
    return setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes) == 0;
}

std::optional<uint32_t> LookUpHostIPv4(const char* hostName) {
    addrinfo hints{};
    // AF_INET leaves out IPv6 results, which makes the cast to sockaddr_in below valid; the socket
    // type keeps each address from being listed once per type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &results) != 0 || results == nullptr) {
        return std::nullopt;
    }
    const auto* first = reinterpret_cast<const sockaddr_in*>(results->ai_addr);
    // The address is copied out first, since freeaddrinfo also frees what first points to.
    const uint32_t address = ntohl(first->sin_addr.s_addr);
    freeaddrinfo(results);
    return address;
}

// 0 stands for failure and for a socket of another family, such as one from OpenSocketPair; a
// socket bound to no particular address gives 0 too.
uint32_t LocalIPv4OfSocket(SocketHandle handle) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET) {
        return 0;
    }
    return ntohl(local.sin_addr.s_addr);
}

namespace {

// Port 0 lets the system choose a free port. getsockname then overwrites local with the real
// address, which is how boundPort gets the chosen number; on failure boundPort is left as it was.
SocketHandle OpenListening(uint32_t address, uint16_t port, int queueLength, uint16_t& boundPort) {
    const SocketHandle handle = OpenTcpSocket();
    if (handle == NoSocket) {
        return NoSocket;
    }
    const int on = 1;
    // Lets the port be bound again while closed connections of an earlier listener still linger in
    // TIME_WAIT.
    setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local = MakeAddress(address, port);
    socklen_t size = sizeof local;
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        listen(handle, queueLength) != 0 ||
        getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        close(handle);
        return NoSocket;
    }
    boundPort = ntohs(local.sin_port);
    return handle;
}

} // namespace

SocketHandle OpenListeningSocket(uint32_t address, uint16_t port, uint16_t& boundPort) {
    return OpenListening(address, port, SOMAXCONN, boundPort);
}

SocketHandle OpenOneWaitingListeningSocket(uint32_t address, uint16_t& boundPort) {
    // On Linux a queue length of 0 still lets one finished connection wait to be accepted.
    return OpenListening(address, 0, 0, boundPort);
}

// NoSocket covers a time-out as well as a failure. outOfDescriptors is set only when accept4
// itself fails for want of descriptors or memory, so the caller can tell a shortage from a quiet
// listener. Both pointers may be null.
SocketHandle AcceptConnection(SocketHandle listening, uint32_t timeoutMs, uint32_t* peerAddress,
                              bool* outOfDescriptors) {
    if (outOfDescriptors != nullptr) {
        *outOfDescriptors = false;
    }
    pollfd entry{listening, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(timeoutMs)) <= 0) {
        return NoSocket;
    }
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int handle = accept4(listening, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
    if (handle < 0) {
        const int error = errno;
        if (outOfDescriptors != nullptr) {
            *outOfDescriptors = error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
        }
        return NoSocket;
    }
    if (peerAddress != nullptr) {
        *peerAddress = peer.sin_family == AF_INET ? ntohl(peer.sin_addr.s_addr) : 0;
    }
    const int on = 1;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return handle;
}

// The two ends are already connected, and what is written to one is read from the other. On
// failure first and second are not changed.
bool OpenSocketPair(SocketHandle& first, SocketHandle& second) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return false;
    }
    first = pair[0];
    second = pair[1];
    return true;
}

SocketHandle OpenDatagramSocket(uint32_t address, uint16_t port, uint16_t& boundPort) {
    // Datagram sockets are opened non-blocking, so ReceiveDatagram answers WouldBlock at once when
    // nothing has arrived.
    const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0) {
        return NoSocket;
    }
    sockaddr_in local = MakeAddress(address, port);
    socklen_t size = sizeof local;
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        close(handle);
        return NoSocket;
    }
    boundPort = ntohs(local.sin_port);
    return handle;
}

SocketTransfer SendDatagram(SocketHandle handle, uint32_t address, uint16_t port, const uint8_t* bytes,
                            size_t count) {
    const sockaddr_in target = MakeAddress(address, port);
    const ssize_t sent =
        sendto(handle, bytes, count, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (sent >= 0) {
        return {SocketStatus::Done, static_cast<size_t>(sent), 0};
    }
    const int error = errno;
    return {IsWouldBlock(error) ? SocketStatus::WouldBlock : SocketStatus::Failed, 0, error};
}

// Each call takes one datagram. One longer than capacity is cut to fit and the rest is lost, while
// Done with 0 bytes is an empty datagram and not a close. The sender is filled in only on Done.
SocketTransfer ReceiveDatagram(SocketHandle handle, uint8_t* space, size_t capacity, uint32_t& fromAddress,
                               uint16_t& fromPort) {
    sockaddr_in sender{};
    socklen_t size = sizeof sender;
    const ssize_t received =
        recvfrom(handle, space, capacity, 0, reinterpret_cast<sockaddr*>(&sender), &size);
    if (received >= 0) {
        fromAddress = ntohl(sender.sin_addr.s_addr);
        fromPort = ntohs(sender.sin_port);
        return {SocketStatus::Done, static_cast<size_t>(received), 0};
    }
    const int error = errno;
    return {IsWouldBlock(error) ? SocketStatus::WouldBlock : SocketStatus::Failed, 0, error};
}

} // namespace platform
