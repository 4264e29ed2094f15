/*
 * Carries one connection from connect to close: it buffers, enciphers and sends packets, and cuts
 * received bytes into packets for OnPacket. BeginSession sends the seed and starts the ciphers.
 * Poll then fills the receive buffer, flushes, and calls ProcessInput, which frames packets
 * directly in the login phase and Huffman-decodes them first once streamMode_ is on. While paused_
 * is set, framed packets stay at the front of their buffer, counted by heldBytes_, until released
 * in order. A handler may close the connection or switch the phase, so the loops test both again
 * after each packet.
 */
#include "net/connection.h"

#include "core/little_endian.h"
#include "net/cipher_constants.h"
#include "net/connection_buffers.h"
#include "net/huffman.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/packet_length_table.h"
#include "net/wire_order.h"
#include "settings/preferences.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>

namespace {

// Drops count bytes from the front of a buffer, zeroing the freed tail.
void RemoveFront(uint8_t* buffer, size_t& filled, size_t count) {
    // With 10 bytes filled and 4 dropped, 6 move to the front, positions 6 to 9 become zero and
    // filled is 6. A count past the end empties the buffer.
    count = count < filled ? count : filled;
    std::memmove(buffer, buffer + count, filled - count);
    std::memset(buffer + filled - count, 0, count);
    filled -= count;
}

} // namespace

Connection::Connection() {
    BuildHuffmanDecodeTables();
    held_.reserve(16);
}

Connection::~Connection() {
    KeepConnectionBuffers(std::move(buffers_));
}

// Puts every position and count back to the start of empty buffers. They depend on one another, so
// they are cleared together; the handle and the session flags stay as they are.
void Connection::ClearTransportState() {
    ahead_->Clear();
    encipheredSendPosition_ = 0;
    decodedCount_ = packetEnd_ = bitPosition_ = 0;
    receiveStart_ = receiveCount_ = sendCount_ = 0;
    paused_ = false;
    heldBytes_ = 0;
    held_.clear();
    keystream_.ResetIndex();
    receiveXorIndex_ = 0;
    buffers_.ClearWritten();
}

// Forgets the handle without closing it, so an open socket must be closed before this.
void Connection::Reset() {
    connecting_ = extraSession_ = loggedIn_ = seedFlag_ = streamMode_ = cipherEnabled_ = false;
    ClearTransportState();
    loginCipher_.Clear();
    handle_ = platform::NoSocket;
}

void Connection::OnDisconnect(const char*) {}

void Connection::OnPacket(std::span<const uint8_t>) {}

// Closes first, so that OnDisconnect runs with the connection already down. Callers must return or
// test IsOpen afterwards.
void Connection::CloseAndReport() {
    Close();
    OnDisconnect("");
}

void Connection::StartCipherSession(uint32_t seed) {
    const CipherConstants& constants = TheCipherConstants();
    cipherEnabled_ = true;
    loginCipher_.Start(seed, constants);
    uint8_t wireSeed[4];
    WriteWireUInt32(wireSeed, seed);
    // The key is the four seed bytes exactly as they went out, repeated.
    const uint32_t keyWord = ReadU32Le(wireSeed);
    // seedFlag_ decides whether k8 goes into the key, so it must be set before the session begins.
    keystream_.Init(seedFlag_ ? keyWord : keyWord ^ constants.k8);
    // The receive key is the MD5 of the table as Init leaves it, so this has to follow Init
    // directly.
    receiveDigest_ = ComputeMd5(keystream_.GetTable().data(), keystream_.GetTable().size());
    receiveXorIndex_ = 0;
}

// Waits for the connect to finish, unlike StartConnect. A failed connect is told by the result
// alone; a failure while sending the seed also calls OnDisconnect.
bool Connection::Connect(uint32_t address, uint16_t port) {
    if (IsOpen()) {
        Close();
    }
    ClearTransportState();
    handle_ = platform::OpenTcpSocket();
    if (handle_ == platform::NoSocket) {
        return false;
    }
    if (!platform::ConnectSocket(handle_, address, port, ConnectTimeoutMs)) {
        platform::CloseSocket(handle_);
        handle_ = platform::NoSocket;
        return false;
    }
    return BeginSession();
}

// True means connected or still under way; in the second case ContinueConnect must be called until
// it no longer returns Pending.
bool Connection::StartConnect(uint32_t address, uint16_t port) {
    if (IsOpen()) {
        Close();
    }
    ClearTransportState();
    switch (platform::StartTcpConnect(address, port, handle_)) {
    case platform::ConnectProgress::Connected:
        return BeginSession();
    case platform::ConnectProgress::Pending:
        connecting_ = true;
        return true;
    case platform::ConnectProgress::Failed:
        break;
    }
    handle_ = platform::NoSocket;
    return false;
}

// Finishes what StartConnect began. The session, and with it the seed, starts exactly once, in the
// call that sees the connect succeed.
platform::ConnectProgress Connection::ContinueConnect() {
    if (!IsOpen()) {
        return platform::ConnectProgress::Failed;
    }
    if (!connecting_) {
        return platform::ConnectProgress::Connected;
    }
    const platform::ConnectProgress progress = platform::TestTcpConnect(handle_);
    if (progress == platform::ConnectProgress::Pending) {
        return progress;
    }
    // Cleared before BeginSession, since Poll and QueuePacket do nothing while it is set.
    connecting_ = false;
    if (progress == platform::ConnectProgress::Failed) {
        Close();
        return progress;
    }
    return BeginSession() ? platform::ConnectProgress::Connected : platform::ConnectProgress::Failed;
}

bool Connection::BeginSession() {
    TheNetworkState().LocalAddress = platform::LocalIPv4OfSocket(handle_);
    if (ThePreferenceState().InEditServerMode()) {
        cipherEnabled_ = false;
    } else {
        uint32_t& sessionSeed = TheNetworkState().SessionSeed;
        // A seed of 0 means none was chosen; the local address then stands in and is kept for
        // later connects.
        if (sessionSeed == 0) {
            sessionSeed = GetLocalIPv4Address();
        }
        const uint32_t seed = sessionSeed;
        // The seed must be out completely before any packet, so it is sent in blocking mode. A
        // partial send of 1 byte goes on with the remaining 3.
        SetBlocking();
        uint8_t wireSeed[4];
        WriteWireUInt32(wireSeed, seed);
        size_t sent = 0;
        while (sent < sizeof wireSeed) {
            const platform::SocketTransfer result =
                platform::SendOnSocket(handle_, wireSeed + sent, sizeof wireSeed - sent);
            if (result.status == platform::SocketStatus::Failed) {
                CloseAndReport();
                return false;
            }
            sent += result.count;
        }
        StartCipherSession(seed);
    }
    SetNonBlocking();
    return true;
}

// Takes count bytes already lying at offset into the stream. Each received byte must pass here
// once and in order, because the key position advances with the count.
void Connection::AcceptReceived(size_t offset, size_t count) {
    if (cipherEnabled_ && streamMode_) {
        uint8_t* bytes = receive_ + offset;
        // The digest turned to start where the stream stands, sixteen bytes at a time.
        constexpr size_t DigestSize = std::tuple_size_v<Md5Digest>;
        std::array<uint8_t, DigestSize> key;
        for (size_t i = 0; i < DigestSize; ++i) {
            // With the stream at position 5, key[0] is digest byte 5 and key[11] is digest byte 0.
            key[i] = receiveDigest_[(receiveXorIndex_ + i) % DigestSize];
        }
        size_t i = 0;
        for (; i + DigestSize <= count; i += DigestSize) {
            for (size_t j = 0; j < DigestSize; ++j) {
                bytes[i + j] ^= key[j];
            }
        }
        for (; i < count; ++i) {
            // Here i went up in steps of 16, so i % DigestSize carries on at the start of the key.
            bytes[i] ^= key[i % DigestSize];
        }
        receiveXorIndex_ += count;
    }
    receiveCount_ += count;
    NoteWritten(buffers_.receiveWritten, receiveCount_);
}

// Takes only what fits and returns that number; the caller keeps the rest. Input already buffered
// is processed even when nothing new fits.
size_t Connection::ReceiveBytes(std::span<const uint8_t> bytes) {
    const size_t free = ReceiveBufferSize - receiveCount_;
    const size_t taken = bytes.size() < free ? bytes.size() : free;
    if (taken > 0) {
        std::memcpy(receive_ + receiveCount_, bytes.data(), taken);
        AcceptReceived(receiveCount_, taken);
    }
    if (receiveCount_ > 0) {
        ProcessInput();
    }
    return taken;
}

void Connection::Poll() {
    if (!IsOpen()) {
        if (!TheNetworkState().SuppressDisconnectHandling) {
            OnDisconnect("");
        }
        return;
    }
    if (connecting_) {
        return;
    }
    // Writability is asked for only when something waits to be sent.
    const platform::SocketReadiness readiness = platform::TestSocket(handle_, sendCount_ > 0);
    if (readiness.failed) {
        return;
    }
    // A reset can come right behind the server's last packets (a refusal, say): what arrived before
    // it is still read and handled, and only then is the close reported.
    bool peerClosed = readiness.exceptional;
    if (readiness.readable) {
        // Reads until the socket is drained or the buffer is full; what does not fit stays in the
        // socket for a later turn.
        while (receiveCount_ < ReceiveBufferSize) {
            const platform::SocketTransfer received = platform::ReceiveOnSocket(
                handle_, receive_ + receiveCount_, ReceiveBufferSize - receiveCount_);
            if (received.status == platform::SocketStatus::WouldBlock) {
                break;
            }
            // A successful read of 0 bytes is the peer's orderly close.
            if (received.status == platform::SocketStatus::Failed || received.count == 0) {
                peerClosed = true;
                break;
            }
            AcceptReceived(receiveCount_, received.count);
        }
    }
    if (readiness.writable && !peerClosed) {
        Flush();
        if (!IsOpen()) {
            return;
        }
    }
    if (receiveCount_ > 0) {
        ProcessInput();
    }
    // A handler may have closed the connection during ProcessInput; testing again avoids a second
    // report.
    if (peerClosed && IsOpen()) {
        CloseAndReport();
    }
}

void Connection::QueuePacket(std::span<const uint8_t> packet) {
    // Before the connect is made nothing may go out: the server's first bytes are the seed, and the
    // first packet the login the connect was made for.
    if (packet.empty() || connecting_) {
        return;
    }
    // The packet's own length decides what is sent; the span may be longer, and its surplus is
    // ignored.
    const size_t length = PacketGetLength(packet);
    // A variable-length packet holds at least its id and its length field.
    const size_t smallest = IsVariableLengthId(packet[0]) ? 3 : 1;
    // A packet that does not fit whole is dropped whole, since a part of it would break the
    // framing of all that follows.
    if (length < smallest || length > packet.size() || sendCount_ + length > SendBufferSize) {
        return;
    }
    uint8_t* at = send_ + sendCount_;
    std::memcpy(at, packet.data(), length);
    // Turned in the buffer's copy, so the caller's packet keeps host order.
    if (IsVariableLengthId(packet[0])) {
        LengthFieldToWireOrder(at);
    }
    const bool editServerMode = ThePreferenceState().InEditServerMode();
    // Login packets are enciphered here, in queue order. In stream mode the bytes stay plain until
    // Flush applies the keystream.
    if (!editServerMode && !streamMode_) {
        for (size_t i = 0; i < length; ++i) {
            at[i] = loginCipher_.Encipher(at[i]);
        }
    }
    sendCount_ += length;
    NoteWritten(buffers_.sendWritten, sendCount_);
}

// Makes one send attempt. True means bytes are still waiting; false means the buffer is empty or
// the connection is closed.
bool Connection::Flush() {
    if (!IsOpen()) {
        if (!TheNetworkState().SuppressDisconnectHandling) {
            OnDisconnect("");
        }
        return false;
    }
    const bool keystreamOn = cipherEnabled_ && streamMode_;
    // Each byte may meet the keystream only once, even if it takes several sends to leave. With
    // 100 bytes enciphered and 60 sent, the position falls to 40; 20 more queued bytes are then
    // enciphered from 40 to 60.
    if (keystreamOn && encipheredSendPosition_ < sendCount_) {
        keystream_.Apply(send_ + encipheredSendPosition_, sendCount_ - encipheredSendPosition_);
        encipheredSendPosition_ = sendCount_;
    }
    if (sendCount_ == 0) {
        return false;
    }
    const platform::SocketTransfer sent = platform::SendOnSocket(handle_, send_, sendCount_);
    if (sent.status == platform::SocketStatus::Failed) {
        CloseAndReport();
        return false;
    }
    // Would-block is no error: the bytes wait for the next turn.
    if (sent.count > 0) {
        RemoveFront(send_, sendCount_, sent.count);
        encipheredSendPosition_ =
            encipheredSendPosition_ > sent.count ? encipheredSendPosition_ - sent.count : 0;
    }
    return sendCount_ > 0;
}

void Connection::FlushAll() {
    // In blocking mode each Flush waits for room, so the loop does not spin on a full socket.
    SetBlocking();
    while (Flush()) {
    }
    SetNonBlocking();
}

void Connection::ProcessInput() {
    if (streamMode_) {
        ProcessGamePhaseInput();
        // Consumed input leaves the buffer once per turn, not once per packet.
        CompactReceiveBuffer();
    } else {
        ProcessLoginPhaseInput();
    }
}

// Makes sure the packet at aheadNext_ is the one at the current read position, decoding a new
// batch if needed; false sends the caller to the one-packet path.
bool Connection::PrepareDecodedAhead() {
    // Decoding ahead pays where many packets wait; a few go one at a time.
    constexpr size_t AheadInputMinimum = 1024;
    // Positions are bits from the start of the receive buffer: byte 10, bit 3 is 83. A batch is
    // valid only while its next packet starts right here.
    const size_t at = receiveStart_ * 8 + bitPosition_;
    if (aheadNext_ < ahead_->PacketCount() && aheadBit_ == at) {
        return true;
    }
    ahead_->Clear();
    aheadNext_ = 0;
    aheadBit_ = at;
    if (receiveCount_ - receiveStart_ < AheadInputMinimum) {
        return false;
    }
    ahead_->Decode(receive_, receiveCount_, at);
    return ahead_->PacketCount() > 0;
}

// Copies the next packet of the batch behind whatever decoded_ holds, as if it had been decoded
// there.
bool Connection::TakePacketDecodedAhead() {
    if (!PrepareDecodedAhead()) {
        return false;
    }
    const std::span<const uint8_t> packet = std::as_const(*ahead_).Packet(aheadNext_);
    // A packet that does not fit is decoded in place, to stop where the buffer fills.
    if (decodedCount_ + packet.size() >= DecodedBufferSize) {
        ahead_->Clear();
        return false;
    }
    std::memcpy(decoded_ + decodedCount_, packet.data(), packet.size());
    decodedCount_ += packet.size();
    NoteWritten(buffers_.decodedWritten, decodedCount_);
    packetEnd_ = decodedCount_;
    aheadBit_ = ahead_->BitAfter(aheadNext_++);
    // May exceed 7 for the moment; ConsumeDecodedInput carries it over. From byte 10, a packet
    // ending at bit 131 gives 51, which becomes byte 16, bit 3.
    bitPosition_ = aheadBit_ - receiveStart_ * 8;
    return true;
}

// Fast path that hands out packets from the batch without copying them. It runs only when nothing
// is held or half decoded, since those bytes must come first. True means the caller should test
// its loop again.
bool Connection::DispatchDecodedAheadInPlace() {
    bool any = false;
    while (IsOpen() && streamMode_ && !paused_ && decodedCount_ == 0 && PrepareDecodedAhead()) {
        any = true;
        const std::span<uint8_t> packet = ahead_->Packet(aheadNext_);
        // The read position moves on before OnPacket, so it is right whatever the handler does.
        aheadBit_ = ahead_->BitAfter(aheadNext_++);
        bitPosition_ = aheadBit_ - receiveStart_ * 8;
        ConsumeDecodedInput();
        // A lone end symbol carries no packet.
        if (packet.empty()) {
            continue;
        }
        const size_t length = FrameDecodedPacket(packet.data(), packet.size());
        if (length == 0) {
            CloseAndReport();
            return true;
        }
        OnPacket(packet);
    }
    return any;
}

// Checks a decoded packet, turns a variable packet's length field to host order and returns its
// length, or 0 when the stream is broken: a field of 20 on 18 decoded bytes gives 0. Needs at
// least one byte.
size_t Connection::FrameDecodedPacket(uint8_t* packet, size_t decoded) {
    size_t length;
    if (IsVariableLengthId(packet[0])) {
        if (decoded < 3) {
            return 0;
        }
        LengthFieldToHostOrder(packet);
        length = ReadHostLengthField(packet);
    } else if (packet[0] > HighestKnownPacketId) {
        return 0;
    } else {
        length = TableLengthOf(packet[0]);
    }
    // Exactly one packet per end symbol.
    return length == decoded ? length : 0;
}

// Returns true with packetEnd_ set once an end symbol was reached. On false the partial packet and
// the bit position stay, and the next call goes on from there.
bool Connection::DecodeNextPacket() {
    // Packets decoded ahead are whole: they serve only where a packet starts.
    if (decodedCount_ == heldBytes_ && TakePacketDecodedAhead()) {
        return true;
    }
    const bool ended = DecodeHuffmanUntilEnd(receive_ + receiveStart_, receiveCount_ - receiveStart_,
                                             bitPosition_, decoded_, decodedCount_, DecodedBufferSize);
    // Symbols are stored a run of four bytes at a time: up to three past the count may be written.
    NoteWritten(buffers_.decodedWritten, std::min(decodedCount_ + sizeof(uint32_t), DecodedBufferSize));
    if (ended) {
        packetEnd_ = decodedCount_;
    }
    return ended;
}

void Connection::ConsumeDecodedInput() {
    receiveStart_ += bitPosition_ / 8;
    bitPosition_ %= 8;
}

void Connection::CompactReceiveBuffer() {
    if (receiveStart_ > 0) {
        // The batch's bit positions count from the old start of the buffer and would be wrong
        // after the move.
        ahead_->Clear();
        RemoveFront(receive_, receiveCount_, receiveStart_);
        receiveStart_ = 0;
    }
}

void Connection::ProcessGamePhaseInput() {
    // Received bytes may have moved since the last turn.
    ahead_->Clear();
    while (IsOpen() && streamMode_) {
        if (DispatchDecodedAheadInPlace()) {
            continue;
        }
        const bool ended = DecodeNextPacket();
        ConsumeDecodedInput();
        if (!ended) {
            if (decodedCount_ < DecodedBufferSize) {
                return;
            }
            // The buffer filled before an end symbol. Held packets give way so that decoding goes
            // on; without any, no packet can be that long and the stream is broken.
            if (heldBytes_ > 0) {
                paused_ = false;
                ReleaseHeldPackets();
                continue;
            }
            CloseAndReport();
            return;
        }
        // A lone end symbol carries no packet; the packets behind it are read in this same pass.
        if (packetEnd_ < heldBytes_ + 1) {
            continue;
        }
        uint8_t* packet = decoded_ + heldBytes_;
        const size_t length = FrameDecodedPacket(packet, packetEnd_ - heldBytes_);
        if (length == 0) {
            CloseAndReport();
            return;
        }
        // False when the packet was held or the pause logic already moved the bytes; the buffer
        // must then be left alone.
        if (DispatchFramedPacket(packet, length)) {
            std::memset(decoded_, 0, decodedCount_);
            decodedCount_ = packetEnd_ = 0;
        }
    }
}

// Frames packets in place in the receive buffer, behind the held ones, and returns when the next
// is incomplete.
void Connection::ProcessLoginPhaseInput() {
    while (IsOpen() && !streamMode_) {
        if (receiveCount_ < heldBytes_ + 1) {
            return;
        }
        uint8_t* packet = receive_ + heldBytes_;
        const bool variable = IsVariableLengthId(packet[0]);
        size_t length;
        if (variable) {
            if (receiveCount_ < heldBytes_ + 3) {
                return;
            }
            length = ReadWireUInt16(packet + 1);
            // A field below the 3-byte header would frame too little, or nothing at 0, and the
            // loop would not advance.
            length = length < 3 ? 3 : length;
        } else {
            // Unknown bytes are handed on one at a time as one-byte packets.
            length = TableLengthOf(packet[0]);
            length = length == 0 ? 1 : length;
        }
        // Held packets take up room: with 40 bytes held, a packet of 10 needs 50. Releasing them
        // lets the new one fit.
        if (heldBytes_ + length > ReceiveBufferSize) {
            paused_ = false;
            ReleaseHeldPackets();
            continue;
        }
        if (receiveCount_ < heldBytes_ + length) {
            return;
        }
        // The field carries the framed length, so that every reader sees the bounds framing used.
        if (variable) {
            WriteHostLengthField(packet, static_cast<uint16_t>(length));
        }
        if (DispatchFramedPacket(packet, length)) {
            RemoveFront(receive_, receiveCount_, length);
        }
    }
}

// True tells the caller to remove the packet. A packet whose handler starts the pause was itself
// delivered, so the state from before the call decides.
bool Connection::DispatchFramedPacket(uint8_t* packet, size_t length) {
    const bool pausedBefore = paused_;
    DispatchPacket(packet, length);
    return !pausedBefore && IsOpen();
}

// Outside a pause everything goes to OnPacket. During one, 0x33 with second byte 0 ends it,
// another 0x33 is cut out, and the rest is held.
void Connection::DispatchPacket(uint8_t* packet, size_t length) {
    if (!paused_) {
        OnPacket({packet, length});
        return;
    }
    if (packet[0] == 0x33) {
        if (packet[1] == 0) {
            // The resume packet lies right behind the held ones and goes with them: packets of 10
            // and 20 bytes make 30, with these two 32, all removed at once.
            heldBytes_ += 2;
            paused_ = false;
            ReleaseHeldPackets();
        } else {
            CutPauseRepeat(packet);
        }
        return;
    }
    HoldPacket(packet, length);
}

// Closes the gap of the two bytes, because held packets must lie without gaps for
// ReleaseHeldPackets to find them by their lengths.
void Connection::CutPauseRepeat(uint8_t* packet) {
    uint8_t* buffer = FramingBuffer();
    size_t& count = FramingCount();
    const size_t offset = static_cast<size_t>(packet - buffer);
    std::memmove(packet, packet + 2, count - offset - 2);
    std::memset(buffer + count - 2, 0, 2);
    count -= 2;
    if (streamMode_) {
        packetEnd_ -= 2;
    }
}

// Records only the length; the bytes stay where they are, and the larger heldBytes_ makes framing
// go on behind them.
void Connection::HoldPacket(uint8_t*, size_t length) {
    if (held_.size() == held_.capacity()) {
        held_.reserve(held_.capacity() + 16);
    }
    held_.push_back(length);
    paused_ = true;
    heldBytes_ += length;
}

// Delivers the held packets in order of arrival, then removes them together. Callers clear paused_
// first, or the packets would be held again.
void Connection::ReleaseHeldPackets() {
    // The held packets stay in the buffer they were framed in, whatever a handler switches.
    const bool gamePhase = streamMode_;
    uint8_t* buffer = FramingBuffer();
    size_t& count = FramingCount();
    size_t offset = 0;
    // Runs over a copy because DispatchPacket can append to held_.
    for (const size_t length : std::vector<size_t>(held_)) {
        DispatchPacket(buffer + offset, length);
        if (!IsOpen()) {
            return;
        }
        offset += length;
    }
    held_.clear();
    // Must come before heldBytes_ is zeroed; a partial packet behind the held ones moves to the
    // front.
    RemoveFront(buffer, count, heldBytes_);
    if (gamePhase) {
        packetEnd_ = packetEnd_ > heldBytes_ ? packetEnd_ - heldBytes_ : 0;
    }
    heldBytes_ = 0;
}
