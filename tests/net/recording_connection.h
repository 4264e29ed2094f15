/*
 * Lets a test drive a real Connection through a socket pair: bytes written to Peer() reach the
 * connection, and OnPacket copies each packet it dispatches into packets. Two triggers there close
 * or pause the connection in the middle of dispatch.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "net/connection.h"
#include "net/packet_fields.h"
#include "platform/sockets.h"

// A connection on one end of a local socket pair that records what it dispatches and reports.
class RecordingConnection : public Connection {
  public:
    RecordingConnection() {
        platform::OpenSocketPair(handle_, peer_);
        platform::SetSocketBlocking(handle_, false);
    }
    ~RecordingConnection() override { platform::CloseSocket(peer_); }

    void OnPacket(std::span<const uint8_t> packet) override {
        packets.emplace_back(packet.begin(), packet.end());
        // The default -1 matches no id, as a byte is 0 to 255.
        if (closeOnId >= 0 && packet[0] == closeOnId) {
            Close();
        }
        if (packet[0] == 0x33 && packet[1] != 0) {
            SetPaused(true);
        }
    }
    void OnDisconnect(const char*) override { ++disconnects; }

    void StartCiphers(uint32_t seed) { StartCipherSession(seed); }
    platform::SocketHandle Peer() const { return peer_; }
    void ClosePeer() {
        platform::CloseSocket(peer_);
        // Keeps the destructor from closing the same handle again.
        peer_ = platform::NoSocket;
    }

    std::vector<std::vector<uint8_t>> packets;
    int disconnects = 0;
    int closeOnId = -1;

  private:
    platform::SocketHandle peer_ = platform::NoSocket;
};
