/*
 * Checks how custom house designs are decoded from the wire and kept by the client. The decoder
 * tests hand crafted bytes straight to the readers for plain records, zipped records and planes,
 * then compare the components these append to a HouseDesign. The last test sends whole 0xD8
 * packets through the handler and follows the result into the design cache and, where the packet
 * asks for it, into the connection's send buffer. The fixture supplies a small multi whose bounds
 * place the grid planes, and it resets the process-wide cache, world and connection after each
 * test.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"
#include "tests/net/server_fields.h"

#include "core/stub_trace.h"
#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "house/house_design_handler.h"
#include "house/house_design_reader.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "testkit/multi_writer.h"
#include "testkit/server_protocol.h"
#include "testkit/zlib_streams.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/player_session.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <string>
#include <vector>

namespace {

using servertest::Bytes;
using servertest::Feed;
using servertest::Framed;
using servertest::Zipped;
using Wire = servertest::ServerFields;

constexpr uint32_t HouseSerial = 0x40000100u;
constexpr uint32_t PlayerSerial = 0x00000005u;
constexpr int32_t HouseMulti = 3;

class HouseDesignHandler : public InstallFixture {
  protected:
    // The data files and the multi must be on disk before the table is opened. Stub calls are
    // cleared last, so a test begins with an empty trace.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::MultiWriter multis;
        // Bounds x -1..1, y -1..1.
        multis.Add(HouseMulti, {{0x0001, 0, 0, 0, 0}, {0x0010, -1, -1, 0, 1}, {0x0011, 1, 1, 0, 1}});
        multis.Write(Install());
        OpenTableAsWritten();
        TerrainCentre() = {100, 100, 0};
        ThePlayerSession().PlayerSerial = PlayerSerial;
        StubCalls().clear();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // Puts the house into the world through the normal object update, because the handler passes
    // over a design for an unknown serial. The graphic is 0x4000 plus the multi id, here 0x4003,
    // which leads back to the bounds of multi 3.
    static void AddHouse() {
        ObjectDescription house;
        house.serial = HouseSerial;
        house.graphic = static_cast<uint16_t>(0x4000 + HouseMulti);
        house.x = 101;
        house.y = 102;
        house.z = 3;
        UpdateWorldObject(house);
        StubCalls().clear();
    }

    // Splits the send buffer into packets without emptying it, so a later count includes the
    // earlier packets. No connection gives an empty list.
    static std::vector<Bytes> Sent() {
        std::vector<Bytes> packets;
        const GameConnection* connection = TheMainConnection();
        if (connection == nullptr) {
            return packets;
        }
        const uint8_t* bytes = connection->SendBuffer();
        size_t at = 0;
        while (at < connection->SendCount()) {
            // A variable packet carries its whole length, id and length bytes included, in bytes 1
            // and 2. An id with no known length counts as one byte, which keeps the walk moving.
            const size_t length = testkit::ServerIsVariable(bytes[at])
                                      ? ReadWireUInt16(bytes + at + 1)
                                      : testkit::ServerFixedLength(bytes[at]).value_or(1);
            packets.emplace_back(bytes + at, bytes + at + length);
            at += length;
        }
        return packets;
    }
};

// Each component as "graphic at x,y,z" (the flags are 0 for every design).
std::vector<std::string> Components(const HouseDesign& design) {
    std::vector<std::string> texts;
    for (const HouseDesignComponent& c : design.components) {
        texts.push_back(std::to_string(c.graphic) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                        "," + std::to_string(c.z) + (c.hue != 0 ? " flagged" : ""));
    }
    return texts;
}

TEST_F(HouseDesignHandler, PlaneHeaderNibblesSplitTheTwoLengths) {
    // Byte 0 holds mode and index as nibbles, 0x23 giving 2 and 3. Byte 3 holds the upper four
    // bits of both lengths: 0x12 puts 1 before 0x10 for 0x110 unpacked, and 2 before 0x08 for
    // 0x208 packed.
    const uint8_t header[4] = {0x23, 0x10, 0x08, 0x12};
    const HousePlaneHeader read = ReadHousePlaneHeader(header);
    EXPECT_EQ(read.mode, 2);
    EXPECT_EQ(read.index, 3);
    EXPECT_EQ(HousePlaneZ(read.index), 47);
    EXPECT_EQ(read.uncompressedLength, 0x110u);
    EXPECT_EQ(read.compressedLength, 0x208u);
    // Planes 1 to 4 and 5 to 8 share the same four heights; 0 and 9 both lie at height 0.
    const int32_t levels[] = {0, 7, 27, 47, 67, 7, 27, 47, 67, 0};
    for (int32_t index = 0; index < 10; ++index) {
        EXPECT_EQ(HousePlaneZ(index), levels[index]) << index;
    }
}

// One plane: its header and its zlib data.
Wire Plane(int32_t mode, int32_t index, const Bytes& bytes) {
    // Builds the header that ReadHousePlaneHeader takes apart. Both sizes must stay below 4096,
    // since the last byte has only four bits for the top of each.
    const Bytes zipped = Zipped(bytes);
    return Wire()
        .U8(static_cast<uint32_t>(mode << 4 | index))
        .U8(bytes.size() & 0xFF)
        .U8(zipped.size() & 0xFF)
        .U8(static_cast<uint32_t>((bytes.size() >> 8) << 4 | (zipped.size() >> 8)))
        .Raw(zipped);
}

TEST_F(HouseDesignHandler, DesignDecodersPlaceEveryComponent) {
    const MultiBounds bounds = GetMultiBounds(HouseMulti);
    EXPECT_EQ(bounds.minX, -1);
    EXPECT_EQ(bounds.minY, -1);
    EXPECT_EQ(bounds.maxX, 1);
    EXPECT_EQ(bounds.maxY, 1);

    HouseDesign plain(HouseSerial, 1, 3, 0, 0, 0);
    // Plain records are five bytes: a 16-bit graphic, then x, y and z as signed bytes. So 0xFF
    // reads as y -1 and 0x80 as z -128.
    ReadHouseComponentsPlain(plain,
                             Wire().U16(0x100).U8(1).U8(0xFF).U8(5).U16(0x101).U8(0).U8(2).U8(0x80).bytes, 2);
    EXPECT_EQ(Components(plain), (std::vector<std::string>{"256 at 1,-1,5", "257 at 0,2,-128"}));

    const Bytes records = Wire().U16(0x200).U8(1).U8(1).U8(1).U16(0x201).U8(2).U8(2).U8(2).bytes;
    const Bytes zipped = Zipped(records);
    HouseDesign packed(HouseSerial, 1, 3, 0, 0, 0);
    // The zipped form puts two 16-bit lengths before the stream, the unpacked one first: 10 here,
    // for two records of five bytes.
    EXPECT_TRUE(ReadHouseComponentsZipped(packed,
                                          Wire()
                                              .U16(static_cast<uint32_t>(records.size()))
                                              .U16(static_cast<uint32_t>(zipped.size()))
                                              .Raw(zipped)
                                              .bytes,
                                          2));
    EXPECT_EQ(Components(packed), (std::vector<std::string>{"512 at 1,1,1", "513 at 2,2,2"}));

    // Grid of plane 0 starts at the bounds' corner with one more row; planes 1-4 start one cell in.
    const Bytes grid0 = Wire().U16(10).U16(11).U16(12).U16(13).U16(14).U16(0).U16(16).bytes;
    // Plane 1 has two rows per column, so its third value, 22, already moves on to x 1.
    const Bytes grid1 = Wire().U16(20).U16(21).U16(22).bytes;
    // Mode 1 records have no height of their own; plane index 6 supplies 27. Mode 0 records carry
    // z, so graphic 40 stays at 9 although its plane has index 4.
    const Bytes mode1 = Wire().U16(30).U8(1).U8(0xFE).bytes;
    const Bytes mode0 = Wire().U16(40).U8(3).U8(4).U8(9).bytes;
    HouseDesign planes(HouseSerial, 1, 20, 0, 0, 0);
    // The leading byte is the plane count. The mode 3 plane adds no component, yet its bytes must
    // be stepped over for the mode 0 plane behind it to be found.
    const Wire data = Wire()
                          .U8(5)
                          .Raw(Plane(2, 0, grid0).bytes)
                          .Raw(Plane(2, 1, grid1).bytes)
                          .Raw(Plane(1, 6, mode1).bytes)
                          .Raw(Plane(3, 2, mode1).bytes)
                          .Raw(Plane(0, 4, mode0).bytes);
    EXPECT_TRUE(ReadHousePlanes(planes, data.bytes, bounds));
    // Grid cells run along y before x advances. Plane 0 has four rows, y -1 to 2, so its fifth
    // value, 14, lands at 0,-1. The zero after it makes no piece but still uses up cell 0,0, which
    // puts 16 at 0,1.
    EXPECT_EQ(Components(planes),
              (std::vector<std::string>{"10 at -1,-1,0", "11 at -1,0,0", "12 at -1,1,0", "13 at -1,2,0",
                                        "14 at 0,-1,0", "16 at 0,1,0", "20 at 0,0,7", "21 at 0,1,7",
                                        "22 at 1,0,7", "30 at 1,-2,27", "40 at 3,4,9"}));
}

TEST_F(HouseDesignHandler, MoreComponentsThanAnnouncedStayInsideTheArray) {
    // The third constructor argument is the room in the array. One piece is appended first, so of
    // the three records only graphic 50 still fits.
    HouseDesign design(HouseSerial, 1, 2, 0, 0, 0);
    design.Append({1, 0, 0, 0, 0});
    const Bytes records =
        Wire().U16(50).U8(0).U8(0).U8(0).U16(51).U8(0).U8(0).U8(0).U16(52).U8(0).U8(0).U8(0).bytes;
    ReadHouseComponentsPlain(design, records, 3);
    // A full array is no decoding error: the plane adds nothing and the reader still reports
    // success.
    EXPECT_TRUE(ReadHousePlanes(design, Wire().U8(1).Raw(Plane(0, 0, records).bytes).bytes, {}));
    EXPECT_EQ(design.components.size(), 2u);
    EXPECT_EQ(design.components[1].graphic, 50);
    // A count larger than the records present reads only the records present.
    HouseDesign sparse(HouseSerial, 1, 100, 0, 0, 0);
    // Seven bytes are one record of five and two bytes of the next, which is too short to be read.
    ReadHouseComponentsPlain(sparse, Bytes(records.begin(), records.begin() + 7), 99);
    EXPECT_EQ(sparse.components.size(), 1u);
}

TEST_F(HouseDesignHandler, BrokenOrOversizedZlibDataIsRefused) {
    const Bytes records = Wire().U16(0x200).U8(1).U8(1).U8(1).bytes;
    const Bytes zipped = Zipped(records);
    // Far smaller packed than unpacked, so the reader has to hold to the announced length and not
    // to what the stream would yield.
    const Bytes bomb = Zipped(Bytes(1 << 20, 0));
    struct Case {
        const char* edge;
        Bytes data;
    };
    const std::vector<Case> cases = {
        {"not zlib", Wire().U16(5).U16(4).U32(0xDEADBEEF).bytes},
        {"compressed length past the data", Wire().U16(5).U16(0xFFFF).Raw(zipped).bytes},
        {"unpacks to more than announced",
         Wire().U16(4).U16(static_cast<uint32_t>(zipped.size())).Raw(zipped).bytes},
        {"a megabyte of zeros announced as 100 bytes",
         Wire().U16(100).U16(static_cast<uint32_t>(bomb.size())).Raw(bomb).bytes},
        {"header cut", Wire().U16(5).bytes},
    };
    // Each case gets a fresh design with room for ten pieces, so an empty list cannot be explained
    // by a full array.
    for (const Case& c : cases) {
        HouseDesign design(HouseSerial, 1, 10, 0, 0, 0);
        EXPECT_FALSE(ReadHouseComponentsZipped(design, c.data, 1)) << c.edge;
        EXPECT_TRUE(design.components.empty()) << c.edge;
    }
    ASSERT_LT(bomb.size(), 0x1000u) << "a plane's compressed length has 12 bits";
    // Written by hand because Plane would announce the true size. The upper nibble of the last
    // byte stays 0, so exactly 100 bytes are announced.
    const Bytes bombPlane = Wire()
                                .U8(1)
                                .U8(0x00)
                                .U8(100)
                                .U8(static_cast<uint32_t>(bomb.size() & 0xFF))
                                .U8(static_cast<uint32_t>(bomb.size() >> 8))
                                .Raw(bomb)
                                .bytes;
    const std::vector<Case> planes = {
        {"plane stream not zlib", Wire().U8(1).U8(0x00).U8(5).U8(4).U8(0).U32(0xDEADBEEF).bytes},
        {"plane longer than the data", Wire().U8(1).U8(0x00).U8(5).U8(0xFF).U8(0x0F).Raw(zipped).bytes},
        {"plane header cut", Wire().U8(2).Raw(Plane(0, 0, records).bytes).U8(0).U8(1).bytes},
        {"plane unpacks to more than announced",
         Wire().U8(1).U8(0x00).U8(2).U8(static_cast<uint32_t>(zipped.size())).U8(0).Raw(zipped).bytes},
        {"plane of a megabyte of zeros announced as 100 bytes", bombPlane},
    };
    // Mode 0 planes carry their own coordinates, so empty bounds will do. Only the result is
    // checked: in the cut header case a whole plane precedes the broken one.
    for (const Case& c : planes) {
        HouseDesign design(HouseSerial, 1, 10, 0, 0, 0);
        EXPECT_FALSE(ReadHousePlanes(design, c.data, {})) << c.edge;
    }
}

TEST_F(HouseDesignHandler, HouseDesignIsCachedAppliedAndAnsweredWhenAsked) {
    AddHouse();
    CreateMainConnection();
    const Wire records = Wire().U16(0x300).U8(1).U8(1).U8(0).U16(0x301).U8(2).U8(2).U8(0);
    // The encoding selects how the data is read: 0 for plain records, 1 for a zipped block, 3 for
    // planes. Answer 1 asks for a reply.
    auto packet = [&](uint8_t encoding, uint8_t answer, uint32_t serial, const Wire& data, uint16_t count) {
        return Framed(0xD8, Wire()
                                .U8(encoding)
                                .U8(answer)
                                .U32(serial)
                                .U32(7)
                                .U16(count)
                                .U16(static_cast<uint32_t>(data.bytes.size()))
                                .Raw(data.bytes));
    };
    // The cache holds one design of the house at a time, the placeholder piece first.
    auto cachedPieces = [] {
        // A new design must replace the old one of the same house; a second entry here would mean
        // that it was added beside it.
        const auto& designs = HouseDesignCache::Designs();
        EXPECT_EQ(designs.size(), 1u);
        EXPECT_EQ(designs.front()->serial, HouseSerial);
        EXPECT_EQ(designs.front()->components.front().graphic, 1);
        return designs.front()->components.size();
    };
    // Two records and the placeholder make 3 pieces, which puts the second record at index 2.
    ASSERT_EQ(Feed(HandleCustomHousePacket, packet(0, 0, HouseSerial, records, 2)), PacketStatus::Handled);
    EXPECT_EQ(cachedPieces(), 3u);
    EXPECT_EQ(HouseDesignCache::Designs().front()->components[2].graphic, 0x301);
    EXPECT_TRUE(Sent().empty());

    // A grid plane covers the bounds of the house's own multi: 3 columns of 4 cells for plane 0.
    StubCalls().clear();
    // No cell is zero, so each of the twelve gives a piece: with the placeholder that makes 13,
    // although the packet announces 20.
    Bytes grid;
    for (int cell = 0; cell < 12; ++cell) {
        grid.push_back(0);
        grid.push_back(static_cast<uint8_t>(cell + 1));
    }
    ASSERT_EQ(Feed(HandleCustomHousePacket,
                   packet(3, 0, HouseSerial, Wire().U8(1).Raw(Plane(2, 0, grid).bytes), 20)),
              PacketStatus::Handled);
    EXPECT_EQ(cachedPieces(), 13u);

    StubCalls().clear();
    // Encoding 2 with no data still replaces the cached design, leaving just the placeholder, and
    // the answer flag brings the one reply.
    ASSERT_EQ(Feed(HandleCustomHousePacket, packet(2, 1, HouseSerial, Wire(), 0)), PacketStatus::Handled);
    EXPECT_EQ(cachedPieces(), 1u);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The reply holds the id, two length bytes, the player's serial at 3 (not the house's) and the
    // command at 7.
    EXPECT_EQ(sent[0][0], 0xD7);
    EXPECT_EQ(ReadWireUInt32(sent[0].data() + 3), PlayerSerial);
    EXPECT_EQ(ReadWireUInt16(sent[0].data() + 7), 0x0F);

    struct Case {
        const char* edge;
        Bytes packet;
        PacketStatus status;
    };
    // All four ask for an answer and none may get one. An unknown house or encoding is passed over
    // as Handled, while a length or stream that cannot be read makes the packet Malformed.
    const std::vector<Case> ignored = {
        {"unknown house", packet(0, 1, HouseSerial + 1, records, 2), PacketStatus::Handled},
        {"encoding 4", packet(4, 1, HouseSerial, records, 2), PacketStatus::Handled},
        {"data length past the packet",
         Framed(0xD8, Wire().U8(0).U8(1).U32(HouseSerial).U32(7).U16(2).U16(0xFFFF).Raw(records.bytes)),
         PacketStatus::Malformed},
        {"broken zlib", packet(1, 1, HouseSerial, Wire().U16(10).U16(4).U32(0xDEADBEEF), 2),
         PacketStatus::Malformed},
    };
    for (const Case& c : ignored) {
        EXPECT_EQ(Feed(HandleCustomHousePacket, c.packet), c.status) << c.edge;
        EXPECT_EQ(cachedPieces(), 1u) << c.edge << ": the cached design stays";
        // The reply from the step before is still in the buffer, so 1 means that nothing was
        // added.
        EXPECT_EQ(Sent().size(), 1u) << c.edge << ": no further answer";
    }
}

} // namespace
