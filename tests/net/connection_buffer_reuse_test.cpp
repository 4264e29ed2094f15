#include "net/connection.h"
#include "net/connection_buffers.h"
#include "net/packet_fields.h"
#include "testkit/server_protocol.h"
#include "tests/net/recording_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool AllZero(const uint8_t* bytes, size_t size) {
    return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

bool ConnectionBuffersAllZero(const Connection& connection) {
    return AllZero(connection.DecodedBuffer(), Connection::DecodedBufferSize) &&
           AllZero(connection.ReceiveBuffer(), Connection::ReceiveBufferSize) &&
           AllZero(connection.SendBuffer(), Connection::SendBufferSize);
}

// An outgoing packet not sent yet.
void QueueUnsentPacket(RecordingConnection& connection) {
    PacketWriter speech;
    PacketBegin(speech, 0x1C);
    for (int i = 0; i < 300; ++i) {
        PacketWriteByte(speech, static_cast<uint8_t>(0x41 + i % 26));
    }
    connection.QueuePacket(speech.Finish());
    ASSERT_GT(connection.SendCount(), 0u);
}

// An unsent packet and a login-phase packet whose rest has not come.
void LeaveLoginPhaseBytes(RecordingConnection& connection) {
    QueueUnsentPacket(connection);
    const std::vector<uint8_t> cut = testkit::MakeServerPacket(0x1C, std::vector<uint8_t>(40, 0x5A));
    connection.ReceiveBytes({cut.data(), cut.size() - 1});
    ASSERT_GT(connection.ReceiveCount(), 0u);
}

std::vector<uint8_t> Coded(const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> coded;
    testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
    return coded;
}

// An unsent packet, a packet held while the client is paused and the front of a long one whose end
// symbol has not come: decoding stores whole runs of symbols, past the count it gives.
void LeaveGamePhaseBytes(RecordingConnection& connection) {
    QueueUnsentPacket(connection);
    connection.SetStreamMode(true);
    connection.SetPaused(true);
    const std::vector<uint8_t> held = Coded(testkit::MakeServerPacket(0x1C, std::vector<uint8_t>(64, 0x77)));
    connection.ReceiveBytes(held);
    ASSERT_EQ(connection.HeldPacketCount(), 1u);
    std::vector<uint8_t> payload(3000);
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    const std::vector<uint8_t> longOne = Coded(testkit::MakeServerPacket(0xAE, payload));
    connection.ReceiveBytes({longOne.data(), longOne.size() - 2});
    ASSERT_GT(connection.DecodedCount(), 1000u);
}

} // namespace

// Clearing only what was written must still clear everything a connection left: a reset, a close
// and a connection that gets a set another one used all see nothing of the bytes before.
TEST(ConnectionBufferReuse, AResetOrCloseLeavesNoneOfTheBytesBefore) {
    RecordingConnection connection;
    LeaveLoginPhaseBytes(connection);
    ASSERT_FALSE(AllZero(connection.SendBuffer(), Connection::SendBufferSize));
    ASSERT_FALSE(AllZero(connection.ReceiveBuffer(), Connection::ReceiveBufferSize));
    connection.Close();
    EXPECT_TRUE(ConnectionBuffersAllZero(connection));
    EXPECT_EQ(connection.SendCount(), 0u);

    RecordingConnection gamePhase;
    LeaveGamePhaseBytes(gamePhase);
    ASSERT_FALSE(AllZero(gamePhase.DecodedBuffer(), Connection::DecodedBufferSize));
    ASSERT_FALSE(AllZero(gamePhase.ReceiveBuffer(), Connection::ReceiveBufferSize));
    gamePhase.Reset();
    EXPECT_TRUE(ConnectionBuffersAllZero(gamePhase));
    EXPECT_EQ(gamePhase.DecodedCount(), 0u);
    EXPECT_EQ(gamePhase.HeldPacketCount(), 0u);
}

TEST(ConnectionBufferReuse, ANextConnectionSeesNoneOfTheLastOnesBytes) {
    // More connections at once than sets are kept, so that both kept and new sets are handed out.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<RecordingConnection>> connections;
        for (size_t i = 0; i < KeptConnectionBufferSets + 1; ++i) {
            connections.push_back(std::make_unique<RecordingConnection>());
            EXPECT_TRUE(ConnectionBuffersAllZero(*connections.back()))
                << "round " << round << ", connection " << i;
            if (i % 2 == 0) {
                LeaveGamePhaseBytes(*connections.back());
            } else {
                LeaveLoginPhaseBytes(*connections.back());
            }
        }
    }
}

TEST(ConnectionBufferReuse, AKeptSetIsClearedUpToEachBuffersMark) {
    constexpr size_t Size = 4096;
    std::vector<ConnectionBuffers> sets;
    for (size_t i = 0; i < KeptConnectionBufferSets + 1; ++i) {
        sets.push_back(TakeConnectionBuffers(Size, Size, Size));
    }
    for (ConnectionBuffers& set : sets) {
        std::memset(set.decoded.get(), 0xD1, 10);
        NoteWritten(set.decodedWritten, 10);
        std::memset(set.receive.get(), 0xD2, Size);
        NoteWritten(set.receiveWritten, Size);
        std::memset(set.send.get(), 0xD3, 1);
        NoteWritten(set.sendWritten, 1);
        KeepConnectionBuffers(std::move(set));
    }
    for (size_t i = 0; i < KeptConnectionBufferSets + 1; ++i) {
        const ConnectionBuffers set = TakeConnectionBuffers(Size, Size, Size);
        EXPECT_TRUE(AllZero(set.decoded.get(), Size)) << i;
        EXPECT_TRUE(AllZero(set.receive.get(), Size)) << i;
        EXPECT_TRUE(AllZero(set.send.get(), Size)) << i;
        EXPECT_EQ(set.decodedWritten + set.receiveWritten + set.sendWritten, 0u) << i;
    }
}
