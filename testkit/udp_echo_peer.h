#pragma once

#include "platform/sockets.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace testkit {

// A server's ping port on 127.0.0.1: every datagram goes back to its sender unchanged, after a
// delay, except every dropEvery-th one, which is lost. It runs on a thread of its own until it goes.
class UdpEchoPeer {
  public:
    struct Options {
        uint32_t delayMs = 0;
        int dropEvery = 0; // 0: none is dropped; 2: every other one
    };

    UdpEchoPeer();
    explicit UdpEchoPeer(const Options& options);
    ~UdpEchoPeer();
    UdpEchoPeer(const UdpEchoPeer&) = delete;
    UdpEchoPeer& operator=(const UdpEchoPeer&) = delete;

    uint16_t Port() const { return port_; }
    bool IsOpen() const { return socket_ != platform::NoSocket; }
    int Received() const { return received_.load(); }
    int Echoed() const { return echoed_.load(); }

  private:
    void Run();

    Options options_;
    platform::SocketHandle socket_ = platform::NoSocket;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> received_{0};
    std::atomic<int> echoed_{0};
    std::thread thread_;
};

} // namespace testkit
