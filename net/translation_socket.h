#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/sockets.h"

// The plain socket of the translation client: one send or one receive per call, with the last
// socket error kept for the caller.
class TranslationSocket {
  public:
    static constexpr size_t ReceiveBufferSize = 1024;

    explicit TranslationSocket(platform::SocketHandle handle = platform::NoSocket) : handle_(handle) {}

    // One send of the range; false after a socket error (a short send counts as success).
    bool Send(const uint8_t* bytes, size_t count);
    // One receive of up to 1024 bytes into the buffer; the byte count, 0 after a socket error.
    size_t Receive();

    const std::array<uint8_t, ReceiveBufferSize>& Buffer() const { return buffer_; }
    int LastError() const { return lastError_; }
    platform::SocketHandle Handle() const { return handle_; }
    void SetHandle(platform::SocketHandle handle) { handle_ = handle; }

  private:
    platform::SocketHandle handle_;
    std::array<uint8_t, ReceiveBufferSize> buffer_{};
    int lastError_ = 0;
};
