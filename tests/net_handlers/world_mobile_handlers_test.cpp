/*
 * Feeds hand-built server packets to the item, mobile, skill and status handlers and checks the
 * outcome in the world model and play state. Well-formed packets must reach the right object,
 * layer, row or record; malformed ones must be refused and change nothing. ServerPacket builds the
 * bytes, Feed hands them to one handler, and the tests then look objects up by serial. World, play
 * state, session, terrain centre and stub trace are shared, so the fixture resets them on both
 * sides of a test.
 */
#include "core/stub_trace.h"
#include "net/handlers/mobile_handlers.h"
#include "net/handlers/play_state.h"
#include "net/handlers/world_object_handlers.h"
#include "net/packet_fields.h"
#include "settings/session_state.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr uint32_t ItemSerial = 0x40000010u;
constexpr uint32_t MobileSerial = 0x00000020u;

// Server packets as the wire carries them: big-endian fields after the id, and for a
// variable-length id the total length in bytes 1-2 in host order, as framing leaves it.
class ServerPacket {
  public:
    // A variable-length packet reserves bytes 1-2 at once, so that later fields land at their
    // final offsets; Bytes fills the length in.
    explicit ServerPacket(uint8_t id, bool variable = false) : variable_(variable) {
        bytes_.push_back(id);
        if (variable) {
            bytes_.insert(bytes_.end(), {0, 0});
        }
    }
    // Keeps the low eight bits only. U16 and U32 rely on that when they pass wider values down,
    // high part first: U16(0x8123) appends 0x81, then 0x23.
    ServerPacket& U8(uint32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    ServerPacket& U16(uint32_t value) { return U8(value >> 8).U8(value); }
    ServerPacket& U32(uint32_t value) { return U16(value >> 16).U16(value); }
    // Works on a copy, so one packet can be measured and then fed, and the length always matches
    // the fields appended so far.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes = bytes_;
        if (variable_) {
            const auto length = static_cast<uint16_t>(bytes.size());
            std::memcpy(&bytes[1], &length, 2);
        }
        return bytes;
    }

  private:
    std::vector<uint8_t> bytes_;
    bool variable_;
};

PacketStatus Feed(PacketHandler handler, const ServerPacket& packet) {
    // The local keeps the bytes alive for as long as the reader is in use.
    const std::vector<uint8_t> bytes = packet.Bytes();
    PacketReader reader(bytes);
    return handler(reader);
}

class WorldMobileHandlers : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    static void Fresh() {
        ResetWorldModel();
        ResetPlayState();
        // The items and mobiles that these tests put on the ground stand at 100 to 102, on this
        // centre or next to it.
        TerrainCentre() = {100, 100, 0};
        TheSession().PlayerSerial = 0;
        // Cleared last, so that anything the resets above might record is dropped too.
        StubCalls().clear();
    }

    // Goes through UpdateWorldObject and looks the result up again by serial. Returns null when no
    // object was made or it is not a mobile, so callers assert on the result first.
    static Mobile* AddMobile(uint32_t serial) {
        ObjectDescription description;
        description.serial = serial;
        description.graphic = 400;
        description.x = 100;
        description.y = 100;
        UpdateWorldObject(description);
        DynamicObject* object = FindObjectBySerial(serial);
        return object != nullptr && object->IsMobile() ? static_cast<Mobile*>(object) : nullptr;
    }
};

TEST_F(WorldMobileHandlers, WorldItemOptionalFieldsFollowTheirFlagBits) {
    // All bits clear: 14 bytes, defaults for the optional fields.
    ServerPacket plain(0x1A, true);
    // Three bytes of id and length, then 4 + 2 + 2 + 2 + 1.
    plain.U32(ItemSerial).U16(0x0EED).U16(100).U16(101).U8(5);
    ASSERT_EQ(plain.Bytes().size(), 14u);
    ASSERT_EQ(Feed(HandleWorldItemPacket, plain), PacketStatus::Handled);
    DynamicObject* item = FindObjectBySerial(ItemSerial);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->amount, 1);
    EXPECT_EQ(item->graphicIncrement, 0);
    EXPECT_EQ(item->hue, 0);
    EXPECT_EQ(item->statusFlags, 0);

    // Every bit set: 21 bytes.
    ServerPacket full(0x1A, true);
    // Flag bits ride on top of the fields. Bit 31 of the serial adds the amount 7, bit 15 of the
    // graphic the increment 2, bit 15 of x the byte 3, and bits 15 and 14 of y the hue 0x21 and
    // the status flags 0x20. That is 1 + 2 + 1 + 2 + 1 = 7 bytes on top of the plain 14. The
    // lookup by ItemSerial + 1 succeeds only if the handler strips bit 31.
    full.U32(ItemSerial + 1 + 0x80000000u).U16(0x8EED).U8(2).U16(7).U16(0x8000 | 100).U16(0xC000 | 101);
    full.U8(3).U8(5).U16(0x21).U8(0x20);
    ASSERT_EQ(full.Bytes().size(), 21u);
    ASSERT_EQ(Feed(HandleWorldItemPacket, full), PacketStatus::Handled);
    DynamicObject* stack = FindObjectBySerial(ItemSerial + 1);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->amount, 7);
    EXPECT_EQ(stack->graphicIncrement, 2);
    EXPECT_EQ(stack->statusFlags, 0x20);
}

TEST_F(WorldMobileHandlers, WorldItemCutInsideAFlaggedFieldIsRefusedWithoutEffect) {
    ServerPacket cut(0x1A, true);
    // The hue bit is set but the hue is missing.
    cut.U32(ItemSerial).U16(0x0EED).U16(100).U16(0x8000 | 101).U8(5);
    // The bytes run out only after serial, graphic and position have been read, so the handler may
    // not create the item until the whole packet has parsed.
    EXPECT_EQ(Feed(HandleWorldItemPacket, cut), PacketStatus::Malformed);
    EXPECT_EQ(FindObjectBySerial(ItemSerial), nullptr);
}

TEST_F(WorldMobileHandlers, HostilePacketsAreRefusedWithoutEffect) {
    Mobile* mobile = AddMobile(MobileSerial);
    ASSERT_NE(mobile, nullptr);
    // The mobile stands at x 100, and each 0x77, 0x78 and 0xD3 row below sends 102, so a
    // half-applied packet would show.
    const int16_t x = mobile->x;

    struct Case {
        const char* edge;
        PacketHandler handler;
        ServerPacket packet;
    };
    // The bad value often follows good ones, so a handler must check everything before it changes
    // anything. The first 0x3C row announces two entries and holds one; the 0x89 row has two of
    // the four serial bytes after layer 3. In the 0xD3 row bit 15 of 0x9517 calls for a hue that
    // is not there. In the 0x3A list row the first entry, id 1, is good, while id 55 would be row
    // 54, one past the last row, 53.
    const std::vector<Case> cases = {
        {"0x2E layer past the slots", HandleEquipItemPacket,
         ServerPacket(0x2E).U32(ItemSerial).U16(0x1517).U8(0).U8(30).U32(MobileSerial).U16(0)},
        {"0x2E layer 255", HandleEquipItemPacket,
         ServerPacket(0x2E).U32(ItemSerial).U16(0x1517).U8(0).U8(255).U32(MobileSerial).U16(0)},
        {"0x3C count larger than the packet", HandleContainerContentsPacket,
         ServerPacket(0x3C, true)
             .U16(2)
             .U32(ItemSerial)
             .U16(0xEED)
             .U8(0)
             .U16(1)
             .U16(1)
             .U16(1)
             .U32(MobileSerial)
             .U16(0)},
        {"0x3C count 65535 and no entries", HandleContainerContentsPacket,
         ServerPacket(0x3C, true).U16(0xFFFF)},
        {"0x89 entry cut in its serial", HandleCorpseEquipmentPacket,
         ServerPacket(0x89, true).U32(ItemSerial).U8(3).U16(1)},
        {"0x78 equipment layer past the slots", HandleMobileIncomingPacket,
         ServerPacket(0x78, true)
             .U32(MobileSerial)
             .U16(400)
             .U16(102)
             .U16(102)
             .U8(0)
             .U8(1)
             .U16(0)
             .U8(0)
             .U8(1)
             .U32(ItemSerial)
             .U16(0x1517)
             .U8(30)
             .U32(0)},
        {"0xD3 equipment hue missing", HandleMobileIncomingExPacket,
         ServerPacket(0xD3, true)
             .U32(MobileSerial)
             .U16(400)
             .U16(102)
             .U16(102)
             .U8(0)
             .U8(1)
             .U16(0)
             .U8(0)
             .U8(1)
             .U16(0)
             .U16(0)
             .U16(0)
             .U32(ItemSerial)
             .U16(0x9517)
             .U8(1)},
        {"0x78 direction outside 0-7 and run", HandleMobileIncomingPacket,
         ServerPacket(0x78, true)
             .U32(MobileSerial)
             .U16(400)
             .U16(102)
             .U16(102)
             .U8(0)
             .U8(0x08)
             .U16(0)
             .U8(0)
             .U8(1)
             .U32(0)},
        {"0x77 notoriety 200", HandleMobileMovingPacket,
         ServerPacket(0x77).U32(MobileSerial).U16(400).U16(102).U16(102).U8(0).U8(1).U16(0).U8(0).U8(200)},
        {"0x77 notoriety -1", HandleMobileMovingPacket,
         ServerPacket(0x77).U32(MobileSerial).U16(400).U16(102).U16(102).U8(0).U8(1).U16(0).U8(0).U8(0xFF)},
        {"0x97 direction 8", HandleServerMovePacket, ServerPacket(0x97).U8(8)},
        {"0x21 direction 0x40", HandleWalkDenyPacket, ServerPacket(0x21).U8(0).U16(1).U16(1).U8(0x40).U8(0)},
        {"0x22 notoriety 9", HandleWalkAckPacket, ServerPacket(0x22).U8(0).U8(9)},
        {"0x3A single skill id 54", HandleSkillsPacket,
         ServerPacket(0x3A, true).U8(0xFF).U16(54).U16(1).U16(1).U8(0)},
        {"0x3A single skill id 65535", HandleSkillsPacket,
         ServerPacket(0x3A, true).U8(0xDF).U16(0xFFFF).U16(1).U16(1).U8(0).U16(1000)},
        {"0x3A list skill id 55", HandleSkillsPacket,
         ServerPacket(0x3A, true).U8(0).U16(1).U16(7).U16(7).U8(0).U16(55).U16(1).U16(1).U8(0).U16(0)},
        {"0x3A name count above the rows", HandleSkillsPacket, ServerPacket(0x3A, true).U8(0xFE).U16(65)},
        {"0x3A name longer than the packet", HandleSkillsPacket,
         ServerPacket(0x3A, true).U8(0xFE).U16(1).U8(0).U8(40).U8('A')},
        {"0x11 version 4 cut short", HandleStatusPacket,
         ServerPacket(0x11, true)
             .U32(MobileSerial)
             .U32(0)
             .U32(0)
             .U32(0)
             .U32(0)
             .U32(0)
             .U32(0)
             .U32(0)
             .U16(0)
             .U16(9)
             .U16(9)
             .U8(0)
             .U8(4)},
        {"0x5B hour 24", HandleGameTimePacket, ServerPacket(0x5B).U8(24).U8(0).U8(0)},
    };
    for (const Case& c : cases) {
        // Only the stub trace is cleared between rows. World and play state carry over, so a
        // change that one row leaves behind also fails the rows after it, and the first label
        // reported names the culprit.
        StubCalls().clear();
        EXPECT_EQ(Feed(c.handler, c.packet), PacketStatus::Malformed) << c.edge;
        // Rows that carry ItemSerial put it ahead of the bad or missing part, so an item created
        // too early is found here.
        EXPECT_EQ(FindObjectBySerial(ItemSerial), nullptr) << c.edge;
        EXPECT_EQ(mobile->x, x) << c.edge;
        // The 0x11 row sends hits 9 of 9 before its missing tail.
        EXPECT_EQ(mobile->hits, 0) << c.edge;
        // Row 0 is where the good first entry of the 0x3A list row, value 7, would land.
        EXPECT_EQ(ThePlayState().skillValues[0], 0) << c.edge;
        // The name row promises 40 characters and sends one 'A', which must not be stored.
        EXPECT_EQ(ThePlayState().SkillNames[0].name[0], 0) << c.edge;
        EXPECT_TRUE(StubCalls().empty()) << c.edge;
    }
}

TEST_F(WorldMobileHandlers, EquipPutsTheItemOnTheLayer) {
    Mobile* mobile = AddMobile(MobileSerial);
    ASSERT_NE(mobile, nullptr);
    // No item with this serial exists yet, so the packet has to create it as well as place it.
    ASSERT_EQ(Feed(HandleEquipItemPacket,
                   ServerPacket(0x2E).U32(ItemSerial).U16(0x1517).U8(0).U8(5).U32(MobileSerial).U16(0x21)),
              PacketStatus::Handled);
    DynamicObject* item = FindObjectBySerial(ItemSerial);
    ASSERT_NE(item, nullptr);
    // The layer byte is the slot index itself, without an offset.
    EXPECT_EQ(mobile->layers[5], item);
}

TEST_F(WorldMobileHandlers, MovingNeverCreatesIncomingDoesAndReadsEquipmentHueByBit15) {
    const ServerPacket moving =
        ServerPacket(0x77).U32(MobileSerial).U16(400).U16(102).U16(102).U8(0).U8(1).U16(0).U8(0).U8(1);
    // An unknown serial is no error for 0x77: the packet counts as handled and adds nothing.
    EXPECT_EQ(Feed(HandleMobileMovingPacket, moving), PacketStatus::Handled);
    EXPECT_EQ(FindObjectBySerial(MobileSerial), nullptr);

    // Two equipment entries and a zero serial that ends the list. 0x8123 has bit 15 set, so a hue
    // follows layer 4 and the stored graphic is 0x0123. 0x0124 has it clear, so the bytes after
    // layer 5 are already the closing serial and the hue stays 0. Reading the bit wrongly would
    // shift everything behind it.
    const ServerPacket incoming = ServerPacket(0x78, true)
                                      .U32(MobileSerial)
                                      .U16(400)
                                      .U16(102)
                                      .U16(102)
                                      .U8(0)
                                      .U8(1)
                                      .U16(0)
                                      .U8(0)
                                      .U8(1)
                                      .U32(ItemSerial)
                                      .U16(0x8123)
                                      .U8(4)
                                      .U16(0x33)
                                      .U32(ItemSerial + 1)
                                      .U16(0x0124)
                                      .U8(5)
                                      .U32(0);
    ASSERT_EQ(Feed(HandleMobileIncomingPacket, incoming), PacketStatus::Handled);
    DynamicObject* object = FindObjectBySerial(MobileSerial);
    ASSERT_NE(object, nullptr);
    auto* mobile = static_cast<Mobile*>(object);
    ASSERT_NE(mobile->layers[4], nullptr);
    EXPECT_EQ(mobile->layers[4]->graphic, 0x0123);
    EXPECT_EQ(mobile->layers[4]->hue, 0x33);
    ASSERT_NE(mobile->layers[5], nullptr);
    EXPECT_EQ(mobile->layers[5]->hue, 0);
}

TEST_F(WorldMobileHandlers, SkillRowsFollowTheTypesNumbering) {
    struct Case {
        const char* edge;
        ServerPacket packet;
        int row;
    };
    // The value 77 must land in the given row. Type 0xFF counts from 0, so id 5 is row 5 and id 53
    // the last row; types 0 and 2 count from 1, so id 5 is row 4 and id 54 is row 53. Those two
    // are lists closed by a zero id, and type 2 adds a cap, here 900, to the entry.
    const std::vector<Case> cases = {
        {"0xFF is 0-based", ServerPacket(0x3A, true).U8(0xFF).U16(5).U16(77).U16(70).U8(0), 5},
        {"type 0 is 1-based", ServerPacket(0x3A, true).U8(0).U16(5).U16(77).U16(70).U8(0).U16(0), 4},
        {"0xFF last row", ServerPacket(0x3A, true).U8(0xFF).U16(53).U16(77).U16(70).U8(0), 53},
        {"type 2 last row with cap",
         ServerPacket(0x3A, true).U8(2).U16(54).U16(77).U16(70).U8(0).U16(900).U16(0), 53},
    };
    for (const Case& c : cases) {
        // The last two rows expect the same slot, so without a reset the 77 left by one would
        // satisfy the other.
        ResetPlayState();
        ASSERT_EQ(Feed(HandleSkillsPacket, c.packet), PacketStatus::Handled) << c.edge;
        EXPECT_EQ(ThePlayState().skillValues[c.row], 77) << c.edge;
    }
}

TEST_F(WorldMobileHandlers, StatusVersionOneKeepsTheDefaultsOfLaterVersions) {
    Mobile* mobile = AddMobile(MobileSerial);
    ASSERT_NE(mobile, nullptr);
    ServerPacket status(0x11, true);
    status.U32(MobileSerial);
    // The name is a fixed field of 30 bytes: 'A' to 'D', then zeros, the first of which ends the
    // string.
    for (int i = 0; i < 30; ++i) {
        status.U8(i < 4 ? 'A' + i : 0);
    }
    // Hits 40 of 50 come first, and the second single byte is the version, 1. The pair 30 and 31
    // is mana, of which 31 must come back as maxMana.
    status.U16(40).U16(50).U8(0).U8(1).U8(0).U16(10).U16(11).U16(12).U16(20).U16(21).U16(30).U16(31).U32(999);
    status.U16(1).U16(2);
    ASSERT_EQ(Feed(HandleStatusPacket, status), PacketStatus::Handled);
    const StatusRecord& record = ThePlayState().Status;
    EXPECT_STREQ(record.name.data(), "ABCD");
    // A version 1 packet has no fields for these three values; 225, 0 and 5 are the defaults that
    // must still stand after it.
    EXPECT_EQ(record.versionTwoValue, 225);
    EXPECT_EQ(record.versionThreeBytes[0], 0);
    EXPECT_EQ(record.versionThreeBytes[1], 5);
    EXPECT_EQ(mobile->hits, 40);
    EXPECT_EQ(mobile->maxMana, 31);
}

} // namespace
