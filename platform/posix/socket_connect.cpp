/*
 * Opens TCP connections over IPv4 without blocking the caller. A connect that cannot finish at
 * once is reported as pending, and the caller then tests the same handle again and again until it
 * is connected or failed. Addresses and ports are passed in host byte order.
 */
#include "platform/socket_connect.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

void SetNoDelay(SocketHandle handle) {
    const int on = 1;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

ConnectProgress StartTcpConnect(uint32_t address, uint16_t port, SocketHandle& handle) {
    handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0) {
        handle = NoSocket;
        return ConnectProgress::Failed;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    target.sin_port = htons(port);
    if (connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        SetNoDelay(handle);
        return ConnectProgress::Connected;
    }
    // After EINTR the connect goes on in the background just as after EINPROGRESS, so the handle
    // stays open for TestTcpConnect.
    if (errno == EINPROGRESS || errno == EINTR) {
        return ConnectProgress::Pending;
    }
    close(handle);
    handle = NoSocket;
    return ConnectProgress::Failed;
}

// Returns at once, as poll gets a time-out of 0. A failed handle is left open for the caller to
// close.
ConnectProgress TestTcpConnect(SocketHandle handle) {
    pollfd entry{handle, POLLOUT, 0};
    const int result = poll(&entry, 1, 0);
    if (result < 0) {
        return errno == EINTR ? ConnectProgress::Pending : ConnectProgress::Failed;
    }
    if (result == 0) {
        return ConnectProgress::Pending;
    }
    int error = 0;
    socklen_t size = sizeof error;
    // A refused connect also makes the socket writable, so only SO_ERROR tells success from
    // failure.
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        return ConnectProgress::Failed;
    }
    SetNoDelay(handle);
    return ConnectProgress::Connected;
}

std::optional<uint32_t> PeerAddressOf(SocketHandle handle) {
    if (handle == NoSocket) {
        return std::nullopt;
    }
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) {
        return std::nullopt;
    }
    return ntohl(peer.sin_addr.s_addr);
}

} // namespace platform
