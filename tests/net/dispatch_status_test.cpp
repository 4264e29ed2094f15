/*
 * Checks what the dispatcher does with the status a packet handler returns. The fixture routes
 * 0x1C to a scripted handler, which records each packet in Seen and answers ScriptedStatus for the
 * first. A test sends two packets in one receive and then reads Seen, the connection's state and
 * the report text. These are shared by the process, so they are reset between tests and between
 * cases.
 */
#include "core/hook_tables.h"
#include "core/report.h"
#include "net/connection_pump.h"
#include "net/game_connection.h"
#include "net/packet_fields.h"
#include "testkit/network_fixture.h"
#include "testkit/server_protocol.h"
#include "tests/net/paired_connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using OpenGameConnection = nettest::PairedConnection;

// What the scripted handler of 0x1C saw; it answers the scripted status for the first packet and
// takes every later one.
struct SeenPacket {
    // The whole packet's size, header included.
    size_t length;
    std::string text;
};
std::vector<SeenPacket> Seen;
PacketStatus ScriptedStatus = PacketStatus::Handled;

PacketStatus ScriptedSpeechHandler(PacketReader& packet) {
    // The text is copied into a string of its own, so it outlives the packet's bytes.
    Seen.push_back({packet.Packet().size(), std::string(packet.ReadString())});
    // The record is added first, so a size of 1 means this is the first packet since Seen was
    // cleared.
    return Seen.size() == 1 ? ScriptedStatus : PacketStatus::Handled;
}

PacketHandler RouteSpeechOnly(uint8_t id) {
    // Other ids get no handler from here.
    return id == 0x1C ? ScriptedSpeechHandler : nullptr;
}

class DispatchStatus : public NetworkFixture {
  protected:
    void SetUp() override {
        ResetProcessState();
        NetworkFixture::SetUp();
        TheConnectionPump().routedHandlerFor = RouteSpeechOnly;
        // A record left by an earlier test would make the first packet count as a later one, and
        // the scripted status would never be answered.
        Seen.clear();
        TheReportState().text[0] = '\0';
    }
    void TearDown() override {
        // A failed assertion can leave a test early, so the status is put back here and not in the
        // test.
        ScriptedStatus = PacketStatus::Handled;
        NetworkFixture::TearDown();
        ResetProcessState();
    }
};

// Two speech packets arrive in one receive; only the first is found malformed.
TEST_F(DispatchStatus, TheDispatcherReportsAMalformedPacketOnceAndDropsItOrClosesTheConnection) {
    const struct {
        const char* name;
        PacketStatus status;
        size_t dispatched;
        bool open;
        std::string report;
    } cases[] = {
        {"handled", PacketStatus::Handled, 2, true, ""},
        {"malformed: dropped, the next packet still comes", PacketStatus::Malformed, 2, true,
         "Packet 0x1C of 7 bytes is malformed; it is dropped.\n"},
        {"close: nothing after it is dispatched", PacketStatus::CloseConnection, 1, false,
         "Packet 0x1C of 7 bytes is malformed; the connection is closed.\n"},
    };
    // 3 header bytes and "abc" with its zero make the 7 bytes named in the reports.
    Bytes stream = testkit::MakeServerPacket(0x1C, {'a', 'b', 'c', 0});
    const Bytes second = testkit::MakeServerPacket(0x1C, {'d', 'e', 0});
    stream.insert(stream.end(), second.begin(), second.end());
    for (const auto& c : cases) {
        Seen.clear();
        TheReportState().text[0] = '\0';
        ScriptedStatus = c.status;
        // A new connection for each case, as the last case leaves its own closed.
        OpenGameConnection connection;
        connection.ReceiveBytes(stream);
        ASSERT_EQ(Seen.size(), c.dispatched) << c.name;
        EXPECT_EQ(Seen[0].length, 7u) << c.name;
        EXPECT_EQ(Seen[0].text, "abc") << c.name;
        EXPECT_EQ(connection.IsOpen(), c.open) << c.name;
        EXPECT_EQ(std::string(TheReportState().text), c.report) << c.name;
    }
}

// The handler reads inside the length framing gave the packet, not past it into the next one.
TEST_F(DispatchStatus, TheHandlerReadsOnlyTheBytesFramingGaveItsPacket) {
    // There is no closing zero, so the string has no end within the packet's 5 bytes. The reader
    // gives an empty text, not "ab" and not a string that runs on into the next packet's header.
    Bytes stream = testkit::MakeServerPacket(0x1C, {'a', 'b'});
    const Bytes second = testkit::MakeServerPacket(0x1C, {'c', 0});
    stream.insert(stream.end(), second.begin(), second.end());
    OpenGameConnection connection;
    connection.ReceiveBytes(stream);
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0].length, 5u);
    EXPECT_EQ(Seen[0].text, "");
    // The second packet is still read from its own start.
    EXPECT_EQ(Seen[1].text, "c");
}

} // namespace
