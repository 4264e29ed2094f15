/*
 * Checks the packet length table against the test server's own one, then the writers and readers
 * that work on packet bytes. A writer is begun with an id, filled, and finished into a span, and
 * an overrun makes it fail until the next begin. Readers count positions from the first payload
 * byte, which follows the id in a fixed packet and the two length bytes in a variable one. Tests
 * place fields at and just past the edges, and buffers carry known filler so that a stray write or
 * read shows.
 */
#include "net/packet_fields.h"
#include "net/packet_length_table.h"
#include "net/wire_order.h"
#include "testkit/server_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

TEST(PacketLengthTable, MatchesTheServerTranscriptionForEveryId) {
    int variable = 0;
    for (int id = 0; id <= 0xFF; ++id) {
        const auto packetId = static_cast<uint8_t>(id);
        const std::optional<size_t> server = testkit::ServerFixedLength(packetId);
        // Above the highest known id neither side may know a length. The continue also keeps such
        // ids from indexing the table below.
        if (id > HighestKnownPacketId) {
            EXPECT_FALSE(server.has_value()) << id;
            EXPECT_FALSE(IsVariableLengthId(packetId)) << id;
            continue;
        }
        ASSERT_TRUE(server.has_value()) << id;
        EXPECT_EQ(PacketLengthTable[id].id, id);
        EXPECT_NE(PacketLengthTable[id].length, 0) << id;
        EXPECT_EQ(IsVariableLengthId(packetId), testkit::ServerIsVariable(packetId)) << id;
        if (!IsVariableLengthId(packetId)) {
            EXPECT_EQ(TableLengthOf(packetId), *server) << id;
        } else {
            ++variable;
        }
    }
    // Pins the number of variable ids, so a change made alike in both tables is still noticed.
    EXPECT_EQ(variable, 84);
}

TEST(PacketWriters, VariablePacketBegunAndNeverWrittenHasLengthThree) {
    uint8_t packet[8] = {};
    PacketWriter writer(packet);
    PacketBegin(writer, 0x12);
    // One id byte and two length bytes. Finish fills in the length even when no payload was
    // written, and the field is in host order at this point.
    EXPECT_EQ(writer.Finish().size(), 3u);
    EXPECT_EQ(PacketGetLength(packet), 3u);
    EXPECT_EQ(ReadHostLengthField(packet), 3);
}

TEST(PacketWriters, EachPacketKeepsItsOwnPositionAndAFixedOneItsTableLength) {
    // Writes to the two packets are interleaved, so a position shared between writers would put
    // bytes in the wrong one.
    PacketWriter fixed(8), variable(8);
    PacketBegin(fixed, 0x06);
    PacketWriteByte(fixed, 1);
    PacketBegin(variable, 0x12);
    PacketWriteByte(fixed, 2);
    PacketWriteByte(variable, 9);
    PacketWriteByte(fixed, 3);
    EXPECT_EQ(fixed.Position(), 4u);
    EXPECT_EQ(variable.Position(), 4u);
    const std::span<const uint8_t> fixedPacket = fixed.Finish();
    // The fixed packet stands at position 4, id and three bytes, but finishes at its table length
    // of 5 with a zero at the end. The variable one ends where its writes end: 3 + 1 = 4.
    EXPECT_EQ(std::vector<uint8_t>(fixedPacket.begin(), fixedPacket.end()),
              (std::vector<uint8_t>{6, 1, 2, 3, 0}));
    const std::span<const uint8_t> variablePacket = variable.Finish();
    ASSERT_EQ(variablePacket.size(), 4u);
    EXPECT_EQ(PacketGetLength(variablePacket), 4u);
    EXPECT_EQ(variablePacket[3], 9);
}

// A writer's own buffer is not cleared when made, so what a packet leaves unwritten must be cleared
// when it begins: no byte of an earlier packet may travel in a later one.
TEST(PacketWriters, AFixedPacketLeavesNoByteOfAnEarlierLongerOneInItsPadding) {
    PacketWriter writer(16);
    PacketBegin(writer, 0x12);
    for (int i = 0; i < 10; ++i) {
        PacketWriteByte(writer, 0xEE);
    }
    // Three header bytes and ten of payload make 13, so offsets 3 and 4 now hold 0xEE. The five
    // bytes of the next packet cover both and must show zeros there.
    ASSERT_EQ(writer.Finish().size(), 13u);
    PacketBegin(writer, 0x06);
    PacketWriteByte(writer, 7);
    const std::span<const uint8_t> packet = writer.Finish();
    EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.end()), (std::vector<uint8_t>{6, 7, 0, 0, 0}));
}

TEST(PacketWriters, FieldsAreBigEndianAndUnicodeLittleEndian) {
    PacketWriter packet(32);
    PacketBegin(packet, 0x12);
    PacketWriteUInt16(packet, 0x1234);
    PacketWriteUInt32(packet, 0xA1B2C3D4u);
    const char16_t text[] = u"ab";
    // The count is in characters, so 2 gives four bytes, and the whole packet has 3 + 2 + 4 + 4 =
    // 13.
    PacketWriteUnicode(packet, text, 2);
    const std::vector<uint8_t> expected{0x12, 0,    0,    0x12, 0x34, 0xA1, 0xB2,
                                        0xC3, 0xD4, 0x61, 0x00, 0x62, 0x00};
    const std::span<const uint8_t> finished = packet.Finish();
    EXPECT_EQ(finished.size(), expected.size());
    // The first three bytes are left out because the length field is in host order and its bytes
    // depend on the machine.
    EXPECT_EQ(std::vector<uint8_t>(finished.begin() + 3, finished.end()),
              std::vector<uint8_t>(expected.begin() + 3, expected.end()));
}

// In each case the fitting bytes fill the packet to its limit, so the next write is the first that
// must be refused. For 0x12 in 16 bytes that is 3 + 13 = 16, and for 0x06 it is 1 + 4 = 5 though
// its buffer has 16. In the last case the five-byte packet cannot even begin in four.
struct OverrunCase {
    const char* edge;
    size_t capacity;
    uint8_t id;
    size_t fitting; // payload bytes written before the write that does not fit
};

// The writer borrows the front of a larger array, so that a stray write would show in the rest.
TEST(PacketWriters, AWriteThatDoesNotFitFailsThePacketAndTouchesNothing) {
    constexpr uint8_t Untouched = 0xCC;
    const OverrunCase cases[] = {
        {"variable packet at the end of its buffer", 16, 0x12, 13},
        {"variable packet at the largest packet", MaxPacketLength + 64, 0x12, MaxPacketLength - 3},
        {"fixed packet at its table length in a larger buffer", 16, 0x06, 4},
        {"fixed packet longer than its buffer", 4, 0x06, 0},
    };
    for (const OverrunCase& c : cases) {
        // The 64 extra bytes lie behind the span lent to the writer. The filler differs from the
        // payload's 0xAB and from the refused 0x77.
        std::vector<uint8_t> bytes(c.capacity + 64, Untouched);
        PacketWriter packet{std::span(bytes).first(c.capacity)};
        PacketBegin(packet, c.id);
        const std::vector<uint8_t> payload(c.fitting, 0xAB);
        PacketWriteBytes(packet, payload.data(), payload.size());
        const size_t end = packet.Position();
        PacketWriteUInt16(packet, 0x7777);
        EXPECT_TRUE(packet.IsFailed()) << c.edge;
        PacketWriteByte(packet, 0x77);
        // A failed packet stays failed: the later single byte neither lands nor moves the
        // position, and Finish gives an empty span, so a cut-off packet cannot be sent by mistake.
        EXPECT_EQ(packet.Position(), end) << c.edge;
        EXPECT_TRUE(packet.Finish().empty()) << c.edge;
        // A larger buffer is used only up to MaxPacketLength, so in the second case 64 bytes of
        // the lent span must stay untouched as well.
        EXPECT_EQ(packet.Capacity(), std::min(c.capacity, MaxPacketLength)) << c.edge;
        const auto bound = static_cast<std::ptrdiff_t>(packet.Capacity());
        EXPECT_EQ(std::count(bytes.begin() + bound, bytes.end(), Untouched), std::ssize(bytes) - bound)
            << c.edge;
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x77), 0) << c.edge;

        // The next packet starts afresh.
        PacketBegin(packet, 0x73);
        PacketWriteByte(packet, 0);
        // The id and one byte. It fits even the four-byte buffer of the last case, so every writer
        // must recover.
        EXPECT_EQ(packet.Finish().size(), 2u) << c.edge;
    }
}

TEST(PacketWriters, NothingIsWrittenOrFinishedBeforeAPacketIsBegun) {
    uint8_t bytes[4] = {0xCC, 0xCC, 0xCC, 0xCC};
    PacketWriter packet(bytes);
    PacketWriteByte(packet, 1);
    EXPECT_TRUE(packet.IsFailed());
    EXPECT_TRUE(packet.Finish().empty());
    EXPECT_EQ(bytes[0], 0xCC);
}

// The position is counted from the byte after the id. A read that fits moves it by the width; one
// that does not leaves it alone and sets the output to zero.
struct ReaderCase {
    const char* edge;
    int position;
    int width;
    bool fits;
    uint32_t value;
    int positionAfter;
};

// Packet 0x54 (12 bytes): payload bytes 1..11 hold 0x01..0x0B.
TEST(PacketReaders, FieldFitsOnlyInsideThePacket) {
    uint8_t packet[12];
    packet[0] = 0x54;
    for (int i = 1; i < 12; ++i) {
        // Each byte equals its own index, so the value read tells where it came from: a u32 at
        // position 3 takes bytes 4 to 7 and gives 0x04050607, leaving position 7.
        packet[i] = static_cast<uint8_t>(i);
    }
    const ReaderCase cases[] = {
        {"first byte", 0, 1, true, 0x01, 1},
        {"u16 at start", 0, 2, true, 0x0102, 2},
        {"u32 in the middle", 3, 4, true, 0x04050607, 7},
        {"u32 ending at the last byte", 7, 4, true, 0x08090A0B, 11},
        {"u16 with one byte left", 10, 2, false, 0, 10},
        {"byte with one byte left", 10, 1, true, 0x0B, 11},
        {"byte past the end", 11, 1, false, 0, 11},
        {"u32 with three bytes left", 8, 4, false, 0, 8},
        {"negative position", -1, 1, false, 0, -1},
    };
    for (const ReaderCase& c : cases) {
        int position = c.position;
        bool ok = false;
        // Starts at 99, as do the narrower outputs, so an expected 0 proves that a failed read
        // clears the output.
        uint32_t value = 99;
        if (c.width == 1) {
            uint8_t out = 99;
            ok = PacketReadByte(packet, position, out);
            value = out;
        } else if (c.width == 2) {
            uint16_t out = 99;
            ok = PacketReadUInt16(packet, position, out);
            value = out;
        } else {
            ok = PacketReadUInt32(packet, position, value);
        }
        EXPECT_EQ(ok, c.fits) << c.edge;
        EXPECT_EQ(value, c.value) << c.edge;
        EXPECT_EQ(position, c.positionAfter) << c.edge;
    }
}

TEST(PacketReaders, CheckedStringNeedsItsNulInsideThePacket) {
    // Variable packet 0x1C of length 8: payload "abcd" and a NUL as the last byte.
    uint8_t packet[16] = {0x1C};
    WriteHostLengthField(packet, 8);
    // Copies five bytes, the NUL included, to offsets 3 to 7.
    std::memcpy(packet + 3, "abcd", 5);
    int position = 0;
    const char* text = nullptr;
    ASSERT_TRUE(PacketReadStringChecked(std::span(packet, 8), position, text));
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(position, 8 - 3);

    // The same text with the NUL as the first byte after the packet.
    WriteHostLengthField(packet, 7);
    // The NUL at offset 7 is still in the array but outside the span, so a reader that searched
    // past the packet's end would wrongly succeed.
    const std::span<const uint8_t> seven(packet, 7);
    position = 0;
    EXPECT_FALSE(PacketReadStringChecked(seven, position, text));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(position, 0);
    // Without a checked result the caller gets an empty string, never a null pointer, and the
    // position stays at 0.
    EXPECT_STREQ(PacketReadString(seven, position), "");
    // The payload is 7 - 3 = 4 bytes, so a request for five is refused without moving and one for
    // four takes them all.
    EXPECT_EQ(PacketReadPointer(seven, position, 5), nullptr);
    EXPECT_NE(PacketReadPointer(seven, position, 4), nullptr);
    EXPECT_EQ(position, 4);
}

TEST(PacketReaders, LengthOfFixedIdIgnoresBytesOneAndTwo) {
    // Bytes 1 and 2 of a fixed packet are payload. Read as a length, 0xFFFF would give 65535 in
    // place of the table's 37.
    uint8_t packet[37] = {0x1B, 0xFF, 0xFF};
    EXPECT_EQ(PacketGetLength(packet), 37u);
    uint8_t variable[8] = {0x1C};
    WriteHostLengthField(variable, 6);
    EXPECT_EQ(PacketGetLength(variable), 6u);
    const uint8_t unknown[1] = {0xF0};
    // An id outside the table counts as one byte long, so nothing beyond the id is read from this
    // one-byte array.
    EXPECT_EQ(PacketGetLength(unknown), 1u);
}

TEST(PacketReader, ShortPacketReadsZeroAndMarksTheReaderBad) {
    const uint8_t packet[5] = {0x1D, 0x40, 0x00, 0x00, 0x01};
    PacketReader reader(packet);
    EXPECT_EQ(reader.ReadUInt32(), 0x40000001u);
    EXPECT_FALSE(reader.IsBad());
    // The four payload bytes are used up. The read gives 0 and leaves the position at 4, so code
    // that reads on must ask IsBad to tell a missing field from a real zero.
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_TRUE(reader.IsBad());
    EXPECT_EQ(reader.Position(), 4);
    EXPECT_TRUE(reader.ReadBytes(1).empty());
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(PacketReader, FixedTextStopsAtItsNulOrItsWidth) {
    uint8_t packet[35] = {0x75};
    std::memcpy(packet + 5, "Name", 4);
    // Payload position 4 is offset 5, and the 30 bytes of text reach exactly to the end: 5 + 30 =
    // 35. The rest of the array is zero, which ends "Name".
    PacketReader reader(packet, 4);
    EXPECT_EQ(reader.ReadFixedText(30), "Name");
    std::memset(packet + 5, 'x', 30);
    PacketReader full(packet, 4);
    // With no NUL in the field, the width alone ends the text. A search for a NUL would run off
    // the array.
    EXPECT_EQ(full.ReadFixedText(30).size(), 30u);
    // The full field used up the packet, so even one more byte marks the reader bad.
    EXPECT_TRUE(full.ReadFixedText(1).empty());
    EXPECT_TRUE(full.IsBad());
}

} // namespace
