/*
 * Checks the way out of a connection and the end of its life, with a real peer socket at the other
 * side. QueueBytes builds a packet and queues it, Flush enciphers and sends, and ReadFromPeer or a
 * deciphering server looks at what came out. The later tests cover what Poll and Flush report once
 * a connection is closed, what Close resets, and buffers passed from one connection to the next.
 */
#include "net/connection_buffers.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "platform/sockets.h"
#include "testkit/server_protocol.h"
#include "tests/net/recording_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFromPeer(platform::SocketHandle peer, size_t count) {
    // The timeouts turn a missing byte into a short result instead of a test that hangs.
    platform::SetSocketTimeouts(peer, 2000, 2000);
    Bytes bytes;
    while (bytes.size() < count) {
        uint8_t chunk[8192];
        const platform::SocketTransfer received = platform::ReceiveOnSocket(peer, chunk, sizeof chunk);
        // A timeout, an error or a closed peer ends the read, so the result can be shorter than
        // count. It can also be longer, as a chunk is added whole.
        if (received.status != platform::SocketStatus::Done || received.count == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + received.count);
    }
    return bytes;
}

void QueueBytes(Connection& connection, uint8_t id, size_t payload) {
    PacketWriter packet;
    PacketBegin(packet, id);
    // The payload counts up and wraps after 255. With a variable id the packet is 3 + payload
    // bytes long.
    for (size_t i = 0; i < payload; ++i) {
        PacketWriteByte(packet, static_cast<uint8_t>(i));
    }
    connection.QueuePacket(packet.Finish());
}

TEST(SendPath, KeystreamPassesEachByteOnceHoweverTheFlushesSplit) {
    RecordingConnection split, whole;
    for (RecordingConnection* connection : {&split, &whole}) {
        connection->SetSeedFlag(true);
        connection->SetStreamMode(true);
        connection->StartCiphers(0x7F000001u);
    }
    QueueBytes(split, 0x1C, 1); // 4 bytes
    ASSERT_FALSE(split.Flush());
    QueueBytes(split, 0x1C, 3); // 6 bytes
    ASSERT_FALSE(split.Flush());
    QueueBytes(whole, 0x1C, 1);
    QueueBytes(whole, 0x1C, 3);
    ASSERT_FALSE(whole.Flush());
    // Both connections have the same seed, so equal bytes mean the second flush went on at
    // keystream byte 4, neither starting over nor skipping.
    EXPECT_EQ(ReadFromPeer(split.Peer(), 10), ReadFromPeer(whole.Peer(), 10));
}

TEST(SendPath, PartialSendsKeepTheKeystreamInStep) {
    RecordingConnection connection;
    // A small socket buffer against 6 * 9,003 = 54,018 queued bytes makes a flush send only a
    // part.
    platform::SetSocketSendBufferSize(connection.Handle(), 4096);
    connection.SetSeedFlag(true);
    connection.SetStreamMode(true);
    connection.StartCiphers(0x0A000002u);
    Bytes plain;
    for (int i = 0; i < 6; ++i) {
        QueueBytes(connection, 0x1C, 9000);
        // Builds by hand the bytes QueueBytes should have queued: the id, then 9003 with its high
        // byte first (0x23, 0x2B), then the counting payload.
        Bytes packet = testkit::MakeServerPacket(0x1C, Bytes());
        packet.resize(3);
        packet[1] = static_cast<uint8_t>(9003 >> 8);
        packet[2] = static_cast<uint8_t>(9003 & 0xFF);
        for (size_t j = 0; j < 9000; ++j) {
            packet.push_back(static_cast<uint8_t>(j));
        }
        plain.insert(plain.end(), packet.begin(), packet.end());
    }
    ASSERT_EQ(connection.SendCount(), plain.size());
    testkit::ServerCiphers server({0x0A, 0x00, 0x00, 0x02}, true, TheCipherConstants());
    Bytes deciphered;
    int flushes = 0;
    // The bound on flushes ends the loop if bytes are lost and the full count is never reached.
    while (deciphered.size() < plain.size() && flushes < 10000) {
        connection.Flush();
        ++flushes;
        uint8_t chunk[2048];
        // One thread plays both sides. A blocking read with nothing to take would wait for a Flush
        // that cannot come.
        platform::SetSocketBlocking(connection.Peer(), false);
        const platform::SocketTransfer received =
            platform::ReceiveOnSocket(connection.Peer(), chunk, sizeof chunk);
        for (size_t i = 0; received.status == platform::SocketStatus::Done && i < received.count; ++i) {
            // Each byte moves the server's keystream on by one, so a byte sent twice, left out or
            // enciphered again spoils all that follow.
            deciphered.push_back(server.DecipherGameByte(chunk[i]));
        }
    }
    EXPECT_GT(flushes, 1);
    EXPECT_EQ(deciphered, plain);
    EXPECT_TRUE(connection.IsOpen());
}

TEST(SendPath, APacketThatDoesNotFitIsDroppedAndTheCallerBytesStay) {
    RecordingConnection connection;
    connection.SetStreamMode(true);
    QueueBytes(connection, 0x1C, 65530 - 3);
    ASSERT_EQ(connection.SendCount(), 65530u);
    PacketWriter nine(9);
    PacketBegin(nine, 0x95);
    // 65,530 + 9 = 65,539 bytes do not fit. The count stays as it was, so the packet is dropped
    // whole and not cut.
    connection.QueuePacket(nine.Finish());
    EXPECT_EQ(connection.SendCount(), 65530u);

    RecordingConnection other;
    other.SetStreamMode(true);
    uint8_t bytes[8];
    PacketWriter variable(bytes);
    PacketBegin(variable, 0x1C);
    PacketWriteByte(variable, 0x41);
    other.QueuePacket(variable.Finish());
    // The same bytes are queued twice. The send buffer gets the length in wire order (0, 4), while
    // the caller's array still reads 4.
    other.QueuePacket(variable.Finish());
    EXPECT_EQ(PacketGetLength(bytes), 4u);
    EXPECT_EQ(Bytes(other.SendBuffer(), other.SendBuffer() + 8), (Bytes{0x1C, 0, 4, 0x41, 0x1C, 0, 4, 0x41}));
}

TEST(SendPath, AVariablePacketShorterThanItsHeaderIsRefused) {
    for (const uint16_t claimed : {uint16_t{1}, uint16_t{2}}) {
        SCOPED_TRACE(claimed);
        RecordingConnection connection;
        connection.SetStreamMode(true);
        uint8_t packet[3] = {0x1C, 0, 0};
        // The length counts the 3-byte header, so 1 and 2 are impossible.
        WriteHostLengthField(packet, claimed);
        connection.QueuePacket(packet);
        EXPECT_EQ(connection.SendCount(), 0u);
    }
}

TEST(Poll, APeerThatClosesIsADisconnectAfterItsLastPackets) {
    RecordingConnection connection;
    const uint8_t complete = 0x55;
    // The byte and the close are both waiting when Poll runs once; the packet must be dispatched
    // before the disconnect is reported.
    platform::SendOnSocket(connection.Peer(), &complete, 1);
    connection.ClosePeer();
    connection.Poll();
    ASSERT_EQ(connection.packets.size(), 1u);
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(connection.disconnects, 1);
}

TEST(Poll, AClosedConnectionReportsUnlessSuppressed) {
    RecordingConnection connection;
    connection.Close();
    connection.Poll();
    EXPECT_EQ(connection.disconnects, 1);
    // Each Poll and each Flush on a closed connection reports again, so the count goes from 1 to
    // 2.
    EXPECT_FALSE(connection.Flush());
    EXPECT_EQ(connection.disconnects, 2);
    TheNetworkState().SuppressDisconnectHandling = true;
    connection.Poll();
    connection.Flush();
    // The flag is shared by the whole process, so it is put back before later tests run.
    TheNetworkState().SuppressDisconnectHandling = false;
    EXPECT_EQ(connection.disconnects, 2);
}

TEST(Socket, CloseWithoutAHandleStillResets) {
    RecordingConnection connection;
    connection.SetStreamMode(true);
    connection.SetExtraSession(true);
    connection.Close();
    // The first Close already gave up the handle. Flags set after it must still be cleared by the
    // second.
    connection.SetStreamMode(true);
    connection.SetLoggedIn(true);
    connection.Close();
    EXPECT_FALSE(connection.IsStreamMode());
    EXPECT_FALSE(connection.IsLoggedIn());
    EXPECT_FALSE(connection.IsExtraSession());
}

} // namespace

// A connection that goes leaves its buffers to the next one: that one starts as cleared as new
// buffers would, whatever the last one queued.
TEST(SendPath, ANewConnectionStartsWithClearedBuffersEvenOnesAnotherLeft) {
    // One round more than twice the kept sets, so that kept buffers come round again. Each
    // connection is destroyed at the end of its round with 203 unsent bytes in its buffer.
    for (int round = 0; round < 2 * static_cast<int>(KeptConnectionBufferSets) + 1; ++round) {
        auto connection = std::make_unique<Connection>();
        ASSERT_EQ(connection->SendCount(), 0u);
        const uint8_t* bytes = connection->SendBuffer();
        EXPECT_TRUE(std::all_of(bytes, bytes + Connection::SendBufferSize, [](uint8_t b) { return b == 0; }))
            << "round " << round;
        QueueBytes(*connection, 0x1C, 200);
        ASSERT_GT(connection->SendCount(), 0u);
    }
}
