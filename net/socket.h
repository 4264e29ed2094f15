#pragma once

#include <cstdint>

#include "platform/sockets.h"

// Base of every TCP socket object of the program: a handle (-1 = none) and the virtual reset and
// close operations.
class Socket {
  public:
    Socket() = default;
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    virtual void Reset() { handle_ = platform::NoSocket; }
    // Closes a valid handle, then resets in every case.
    virtual void Close();

    bool SetNonBlocking();
    bool SetBlocking();
    bool IsOpen() const { return handle_ != platform::NoSocket; }
    platform::SocketHandle Handle() const { return handle_; }

  protected:
    platform::SocketHandle handle_ = platform::NoSocket;
};

// The local host's IPv4 address (host order, 0 before any connection) used for the session seed and
// the address fields of the character packets: this end's address of the last connection made.
// Tests steer it to exercise the "same host" rules.
uint32_t GetLocalIPv4Address();
using LocalAddressSource = uint32_t (*)();
void SetLocalAddressSource(LocalAddressSource source); // null restores the connection's address
