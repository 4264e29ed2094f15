#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/connection_buffers.h"
#include "net/huffman_packet_run.h"
#include "net/keystream.h"
#include "net/login_cipher.h"
#include "net/socket.h"
#include "platform/socket_connect.h"

// One TCP connection to a login or game server speaking the game protocol: it sends the session
// seed, queues and enciphers outgoing packets, receives, deciphers, decodes and frames incoming
// ones, holds them back while the server has paused the client, and hands each to OnPacket.
//
// Login phase (stream mode off): client bytes pass the login cipher when queued; server packets
// arrive raw. Game phase (stream mode on): client bytes pass the keystream when flushed; server
// bytes are XORed with the receive digest and Huffman-decoded. In edit-server mode there is no
// seed and no cipher; stream mode still selects Huffman decoding.
class Connection : public Socket {
  public:
    static constexpr size_t DecodedBufferSize = 65536;
    static constexpr size_t ReceiveBufferSize = 524288;
    static constexpr size_t SendBufferSize = 65536;
    static constexpr uint32_t ConnectTimeoutMs = 10000;

    Connection();
    ~Connection() override;

    // Clears every flag, count, cipher word and buffer; does not close the socket.
    void Reset() override;

    // Connects and waits for the answer (up to ConnectTimeoutMs); true when the connection is open.
    bool Connect(uint32_t address, uint16_t port);
    // Starts connecting without waiting, for a caller that keeps drawing meanwhile: false when the
    // attempt failed at once. While it is pending the connection is open but Poll leaves it alone;
    // ContinueConnect finishes it.
    bool StartConnect(uint32_t address, uint16_t port);
    // Zero-wait look at a started connect: Connected once the seed is out and the ciphers keyed,
    // Failed (the connection closed, nothing reported) when it was refused or broke.
    platform::ConnectProgress ContinueConnect();
    bool IsConnecting() const { return connecting_; }
    // One network turn: receive, flush when the socket takes output, process what came.
    void Poll();
    // Appends a finished packet (length field in host order) to the send buffer; a packet that
    // does not fit, claims more bytes than it has or is empty (a failed build), or one queued while a
    // connect is under way, is dropped whole and nothing changes. The caller's bytes are left as they are.
    void QueuePacket(std::span<const uint8_t> packet);
    // Sends what the socket takes now; true while bytes remain.
    bool Flush();
    // Sends everything, waiting for the socket as long as it needs.
    void FlushAll();

    // Bytes as they came from the socket: deciphered, stored and processed like a receive.
    // Returns how many were taken (the rest did not fit the receive buffer).
    size_t ReceiveBytes(std::span<const uint8_t> bytes);

    virtual void OnDisconnect(const char* reason);
    // A framed packet with the length framing gave it, in place in this connection's buffers,
    // valid only during the call.
    virtual void OnPacket(std::span<const uint8_t> packet);

    bool IsExtraSession() const { return extraSession_; }
    void SetExtraSession(bool on) { extraSession_ = on; }
    bool IsLoggedIn() const { return loggedIn_; }
    void SetLoggedIn(bool on) { loggedIn_ = on; }
    bool SeedFlag() const { return seedFlag_; }
    void SetSeedFlag(bool on) { seedFlag_ = on; }
    bool IsStreamMode() const { return streamMode_; }
    void SetStreamMode(bool on) { streamMode_ = on; }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool on) { paused_ = on; }
    bool IsCipherEnabled() const { return cipherEnabled_; }

    size_t SendCount() const { return sendCount_; }
    size_t ReceiveCount() const { return receiveCount_ - receiveStart_; }
    size_t DecodedCount() const { return decodedCount_; }
    size_t HeldByteCount() const { return heldBytes_; }
    size_t HeldPacketCount() const { return held_.size(); }
    const uint8_t* SendBuffer() const { return send_; }
    const uint8_t* ReceiveBuffer() const { return receive_; }
    const uint8_t* DecodedBuffer() const { return decoded_; }
    const LoginCipher& LoginPhaseCipher() const { return loginCipher_; }
    const Keystream& SendKeystream() const { return keystream_; }
    const Md5Digest& ReceiveDigest() const { return receiveDigest_; }

  protected:
    // Keys the three ciphers from a seed, as a connect does after sending it.
    void StartCipherSession(uint32_t seed);

  private:
    void ClearTransportState();
    // Sends the session seed on a connected socket and keys the ciphers; false when the send failed.
    bool BeginSession();
    void AcceptReceived(size_t offset, size_t count);
    void CloseAndReport();

    void ProcessInput();
    void ProcessGamePhaseInput();
    void ProcessLoginPhaseInput();
    bool DecodeNextPacket();
    // Packets decoded ahead from where decoding stands: true when the next one is ready there.
    bool PrepareDecodedAhead();
    // The next packet from the packets decoded ahead, when it starts where decoding stands.
    bool TakePacketDecodedAhead();
    // Frames and hands on packets decoded ahead where they lie, while nothing waits in the decoded
    // buffer and the client is not paused; false when none was ready.
    bool DispatchDecodedAheadInPlace();
    // The framed length of a decoded packet, or 0 when it breaks the framing.
    static size_t FrameDecodedPacket(uint8_t* packet, size_t decoded);
    void ConsumeDecodedInput();
    void CompactReceiveBuffer();
    // Hands on a packet just framed; true when it was taken at once and its bytes may leave the
    // buffer (a packet met while paused stays where it lies).
    bool DispatchFramedPacket(uint8_t* packet, size_t length);
    void DispatchPacket(uint8_t* packet, size_t length);
    void HoldPacket(uint8_t* packet, size_t length);
    void ReleaseHeldPackets();
    void CutPauseRepeat(uint8_t* packet);

    // The buffer packets are framed in: decoded bytes in the game phase, received bytes before.
    uint8_t* FramingBuffer() const { return streamMode_ ? decoded_ : receive_; }
    size_t& FramingCount() { return streamMode_ ? decodedCount_ : receiveCount_; }

    bool connecting_ = false;
    bool extraSession_ = false;
    bool loggedIn_ = false;
    size_t encipheredSendPosition_ = 0;
    bool seedFlag_ = false;
    bool streamMode_ = false;

    // The buffers and decoding scratch, a kept set when one is free; the pointers below name its parts.
    ConnectionBuffers buffers_ = TakeConnectionBuffers(DecodedBufferSize, ReceiveBufferSize, SendBufferSize);
    uint8_t* const decoded_ = buffers_.decoded.get();
    size_t decodedCount_ = 0;
    size_t packetEnd_ = 0;
    size_t bitPosition_ = 0;
    // Whole packets decoded ahead of framing from the received bytes, valid while those bytes
    // stay where they lie; the next to take and the receive bit position it starts at.
    HuffmanPacketRun* const ahead_ = buffers_.ahead.get();
    size_t aheadNext_ = 0;
    size_t aheadBit_ = 0;

    uint8_t* const receive_ = buffers_.receive.get();
    // Received bytes lie in [receiveStart_, receiveCount_); decoding consumes from the start.
    size_t receiveStart_ = 0;
    size_t receiveCount_ = 0;

    uint8_t* const send_ = buffers_.send.get();
    size_t sendCount_ = 0;

    LoginCipher loginCipher_;
    bool cipherEnabled_ = false;

    bool paused_ = false;
    size_t heldBytes_ = 0;
    // Each held packet's framed length (they lie one after the other from the buffer's front).
    std::vector<size_t> held_;

    Keystream keystream_;
    Md5Digest receiveDigest_{};
    uint64_t receiveXorIndex_ = 0;
};
