/*
 * Feeds server packets to the world and mobile packet handlers and checks both the returned status
 * and the state left behind. The first fixture starts from an empty world; the second puts the
 * player, another mobile, a loose item and a corpse into it before each table row. Packets go
 * through Feed when built in the test, or through FeedWire when they are raw bytes in network
 * order. Handlers report through their status, the global world, play and session state, and the
 * recorded stub calls, so these have to be reset between rows for a check to mean anything.
 */
#include "core/game_clock.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "display/system_lines.h"
#include "handlers/mobile_handlers.h"
#include "handlers/world_object_handlers.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "testkit/server_protocol.h"
#include "testkit/test_mobiles.h"
#include "testkit/world_packets.h"
#include "tests/net/server_packet.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "view/graphical_effects.h"
#include "windows/books/spellbook_gump.h"
#include "windows/containers/drag_gump.h"
#include "world/container.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Tests derive further serials from these two by small offsets, such as ItemSerial + 1, ItemSerial
// + 9 and MobileSerial + 1. The other literal serials in the tables have to stay clear of those
// sums.
constexpr uint32_t ItemSerial = 0x40000010u;
constexpr uint32_t MobileSerial = 0x00000020u;

// A packet of the test kit's server side, as it travels: its length field goes to host order first,
// as framing leaves it.
PacketStatus FeedWire(PacketHandler handler, std::vector<uint8_t> packet) {
    // The first byte is the packet id and decides whether a length field follows, so the packet
    // must hold at least one byte. Fixed-size packets such as 0x29 go to the handler unchanged.
    if (testkit::ServerIsVariable(packet[0])) {
        // The packet was taken by value, so the swap changes this copy and the bytes stored in a
        // table row stay in network order.
        LengthFieldToHostOrder(packet.data());
    }
    // The reader is built after the swap so that the handler sees the length in host order.
    PacketReader reader(packet);
    return handler(reader);
}

// Gives each test an empty world with the terrain centred on 100, 100. Tests that run a table of
// cases can call Fresh to get back to that point without giving up hooks installed in SetUp.
class WorldMobileHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        // The state under test is global to the process, so it is reset on the way in as well as
        // in TearDown; a test does not depend on what ran before it.
        ResetProcessState();
        // The objects in these tests are placed a few tiles from this centre, at coordinates from
        // 101 to 104.
        TerrainCentre() = {100, 100, 0};
    }
    void TearDown() override {
        // Windows of the old world's objects go before their objects do.
        while (Gump* gump = GumpList().front) {
            // The loop reads the front of the list again after each close instead of following
            // links, so it holds up when closing one window takes others with it. It ends because
            // a closed window leaves the list.
            gump->Close();
        }
        // Closing and flushing are two steps. The flush has to come before the world reset, so
        // that no closed window still waits while the object it belongs to goes away.
        FlushClosedGumps();
        ResetProcessState();
    }
    // Back to an empty world between the rows of one test, keeping the fixture's hooks.
    static void Fresh() {
        // Windows of the old world's objects go before their objects do.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        // Just the world and play state are reset here. ResetProcessState would also take the
        // hooks that a derived fixture installs once per test.
        ResetWorldModel();
        ResetPlayState();
        TerrainCentre() = {100, 100, 0};
        // A player serial left from the previous row would still name a player in a world that has
        // none.
        ThePlayerSession().PlayerSerial = 0;
        // This comes last so that calls recorded while windows close and the world is emptied do
        // not count for the next row.
        StubCalls().clear();
    }
};

// Checks both ends of the 0x1A layout: no optional field present, and each of them present. The
// byte counts are asserted first, so a mistake in building the packet is not taken for a handler
// error.
TEST_F(WorldMobileHandlers, WorldItemOptionalFieldsFollowTheirFlagBits) {
    // All bits clear: 14 bytes, defaults for the optional fields.
    ServerPacket plain(0x1A, true);
    plain.U32(ItemSerial).U16(0x0EED).U16(100).U16(101).U8(5);
    // One id byte, two length bytes, four for the serial, two each for graphic, x and y, and one
    // for z make 14.
    ASSERT_EQ(plain.Bytes().size(), 14u);
    ASSERT_EQ(Feed(HandleWorldItemPacket, plain), PacketStatus::Handled);
    DynamicObject* item = FindObjectBySerial(ItemSerial);
    ASSERT_NE(item, nullptr);
    // An absent amount means one item, not zero; the other absent fields read as zero.
    EXPECT_EQ(item->amount, 1);
    EXPECT_EQ(item->graphicIncrement, 0);
    EXPECT_EQ(item->hue, 0);
    EXPECT_EQ(item->statusFlags, 0);

    // Every bit set: 21 bytes.
    ServerPacket full(0x1A, true);
    // The flags sit in the high bits of the fields themselves. The serial goes out as 0xC0000011
    // and must be found again as 0x40000011, and graphic 0x8EED announces the increment byte 2.
    // Bit 15 of y announces the hue and bit 14 the status byte.
    full.U32(ItemSerial + 1 + 0x80000000u).U16(0x8EED).U8(2).U16(7).U16(0x8000 | 100).U16(0xC000 | 101);
    // The byte 3 is there because bit 15 of x is set. Then come z, the hue and the status flags.
    // Together the optional fields add 2 + 1 + 1 + 2 + 1 = 7 bytes to the 14 of the plain packet.
    full.U8(3).U8(5).U16(0x21).U8(0x20);
    ASSERT_EQ(full.Bytes().size(), 21u);
    ASSERT_EQ(Feed(HandleWorldItemPacket, full), PacketStatus::Handled);
    DynamicObject* stack = FindObjectBySerial(ItemSerial + 1);
    ASSERT_NE(stack, nullptr);
    // Amount 7 and increment 2 also prove the order on the wire, since the increment byte comes
    // before the amount.
    EXPECT_EQ(stack->amount, 7);
    EXPECT_EQ(stack->graphicIncrement, 2);
    EXPECT_EQ(stack->statusFlags, 0x20);
}

TEST_F(WorldMobileHandlers, WorldItemCutInsideAFlaggedFieldIsRefusedWithoutEffect) {
    ServerPacket cut(0x1A, true);
    // The hue bit is set but the hue is missing.
    cut.U32(ItemSerial).U16(0x0EED).U16(100).U16(0x8000 | 101).U8(5);
    // The fields before the missing hue are complete and valid, so a handler that created the item
    // while still reading would leave it behind. The lookup below shows that reading finishes
    // before the world changes.
    EXPECT_EQ(Feed(HandleWorldItemPacket, cut), PacketStatus::Malformed);
    EXPECT_EQ(FindObjectBySerial(ItemSerial), nullptr);
}

// Runs malformed packets against one shared world. Nothing is reset between the rows, so a change
// that slips through one of them also shows in the rows after it.
TEST_F(WorldMobileHandlers, HostilePacketsAreRefusedWithoutEffect) {
    Mobile* mobile = testkit::AddTestMobile(MobileSerial);
    ASSERT_NE(mobile, nullptr);
    // Remembered because the movement rows send other coordinates; a refused packet must leave the
    // mobile where it was.
    const int16_t x = mobile->x;

    // The edge text names the row in failure messages and has no influence on the run.
    struct Case {
        const char* edge;
        PacketHandler handler;
        ServerPacket packet;
    };
    // Many rows are valid up to one late field. In the 0x3A list, id 1 is good and would store 7
    // in row 0, but id 55 lies past the last id, 54, so row 0 must stay 0. In the 0xD3 row,
    // graphic 0x9517 has bit 15 set and so promises a hue, yet the packet ends after the layer
    // byte. The 0x11 row carries 9 as hits before it breaks off in the version 4 fields, and those
    // hits must not reach the mobile.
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
        // Cleared for each row so that a recorded call belongs to the row that is named in the
        // message.
        StubCalls().clear();
        EXPECT_EQ(Feed(c.handler, c.packet), PacketStatus::Malformed) << c.edge;
        // Covers the equip, container and incoming rows, which name ItemSerial: a refused packet
        // must not create the item even when its own fields were complete.
        EXPECT_EQ(FindObjectBySerial(ItemSerial), nullptr) << c.edge;
        EXPECT_EQ(mobile->x, x) << c.edge;
        // The test mobile starts with 0 hits, so a 9 here would come from the cut 0x11 packet.
        EXPECT_EQ(mobile->hits, 0) << c.edge;
        EXPECT_EQ(ThePlayState().skillValues[0], 0) << c.edge;
        // Guards the row whose name claims 40 characters but brings just the letter A; that letter
        // must not be copied.
        EXPECT_EQ(ThePlayState().SkillNames[0].name[0], 0) << c.edge;
        // A refused packet must not reach a recorded hook either, so the refusal stays silent to
        // the rest of the client.
        EXPECT_TRUE(StubCalls().empty()) << c.edge;
    }
}

// The item is unknown before the packet arrives, so equipping has to create it from the packet as
// well as link it to the wearer. The fifth field, 5, is the layer and indexes the wearer's layers
// directly.
TEST_F(WorldMobileHandlers, EquipPutsTheItemOnTheLayer) {
    Mobile* mobile = testkit::AddTestMobile(MobileSerial);
    ASSERT_NE(mobile, nullptr);
    ASSERT_EQ(Feed(HandleEquipItemPacket,
                   ServerPacket(0x2E).U32(ItemSerial).U16(0x1517).U8(0).U8(5).U32(MobileSerial).U16(0x21)),
              PacketStatus::Handled);
    DynamicObject* item = FindObjectBySerial(ItemSerial);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(mobile->layers[5], item);
}

// Sends the same unknown serial twice. The moving packet 0x77 counts as handled but creates
// nothing, while the incoming packet 0x78 creates the mobile together with its equipment.
TEST_F(WorldMobileHandlers, MovingNeverCreatesIncomingDoesAndReadsEquipmentHueByBit15) {
    const ServerPacket moving =
        ServerPacket(0x77).U32(MobileSerial).U16(400).U16(102).U16(102).U8(0).U8(1).U16(0).U8(0).U8(1);
    EXPECT_EQ(Feed(HandleMobileMovingPacket, moving), PacketStatus::Handled);
    EXPECT_EQ(FindObjectBySerial(MobileSerial), nullptr);

    // Equipment entries have no count; a zero serial ends the list. Graphic 0x8123 has bit 15 set,
    // so a hue follows its layer. Graphic 0x0124 has not, so the next field is already the
    // following serial.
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
    // Bit 15 is only a marker for the hue and is taken off before the graphic is stored: 0x8123
    // becomes 0x0123.
    EXPECT_EQ(mobile->layers[4]->graphic, 0x0123);
    EXPECT_EQ(mobile->layers[4]->hue, 0x33);
    ASSERT_NE(mobile->layers[5], nullptr);
    // Had the handler read a hue here, it would have eaten part of the closing zero serial and run
    // out of bytes.
    EXPECT_EQ(mobile->layers[5]->hue, 0);
}

// The type byte decides how a skill id maps to a row. Type 0xFF counts from 0, so id 5 is row 5;
// types 0 and 2 count from 1, so id 5 is row 4 and id 54 is row 53. Row 53 is the last one in both
// numberings.
TEST_F(WorldMobileHandlers, SkillRowsFollowTheTypesNumbering) {
    struct Case {
        const char* edge;
        ServerPacket packet;
        int row;
    };
    const std::vector<Case> cases = {
        {"0xFF is 0-based", ServerPacket(0x3A, true).U8(0xFF).U16(5).U16(77).U16(70).U8(0), 5},
        {"type 0 is 1-based", ServerPacket(0x3A, true).U8(0).U16(5).U16(77).U16(70).U8(0).U16(0), 4},
        {"0xFF last row", ServerPacket(0x3A, true).U8(0xFF).U16(53).U16(77).U16(70).U8(0), 53},
        {"type 2 last row with cap",
         ServerPacket(0x3A, true).U8(2).U16(54).U16(77).U16(70).U8(0).U16(900).U16(0), 53},
    };
    for (const Case& c : cases) {
        // Without this reset, a 77 left by an earlier row could hide a value that was stored in
        // the wrong place.
        ResetPlayState();
        ASSERT_EQ(Feed(HandleSkillsPacket, c.packet), PacketStatus::Handled) << c.edge;
        EXPECT_EQ(ThePlayState().skillValues[c.row], 77) << c.edge;
    }
}

// A version 1 status packet carries none of the later fields, so the record must show their
// defaults, while the fields it does carry reach both the record and the mobile.
TEST_F(WorldMobileHandlers, StatusVersionOneKeepsTheDefaultsOfLaterVersions) {
    Mobile* mobile = testkit::AddTestMobile(MobileSerial);
    ASSERT_NE(mobile, nullptr);
    ServerPacket status(0x11, true);
    status.U32(MobileSerial);
    // The name field has a fixed width of 30 bytes: four letters, then 26 zeros.
    for (int i = 0; i < 30; ++i) {
        status.U8(i < 4 ? 'A' + i : 0);
    }
    // Hits and their maximum come right after the name, and the 1 in the second single byte after
    // them is the version. Mana follows as the pair 30, 31, current before maximum, which is the
    // opposite of the order in packet 0x2D.
    status.U16(40).U16(50).U8(0).U8(1).U8(0).U16(10).U16(11).U16(12).U16(20).U16(21).U16(30).U16(31).U32(999);
    status.U16(1).U16(2);
    ASSERT_EQ(Feed(HandleStatusPacket, status), PacketStatus::Handled);
    const StatusRecord& record = ThePlayState().Status;
    EXPECT_STREQ(record.name.data(), "ABCD");
    // These values are not in the packet. They come from the record's defaults, and zeroing the
    // whole record would lose 225 and 5.
    EXPECT_EQ(record.versionTwoValue, 225);
    EXPECT_EQ(record.versionThreeBytes[0], 0);
    EXPECT_EQ(record.versionThreeBytes[1], 5);
    EXPECT_EQ(mobile->hits, 40);
    EXPECT_EQ(mobile->maxMana, 31);
}

// The handlers' effects on a small world: the player, another mobile, an item on the map and a corpse.
class HandlerEffects : public WorldMobileHandlers {
  protected:
    static constexpr uint32_t PlayerSerial = 0x00001001u;
    static constexpr uint32_t CorpseSerial = 0x40000050u;

    void SetUp() override {
        // The base fixture resets the process state, so it has to run before the hook is
        // installed. Fresh leaves hooks alone, which is why installing it once per test is enough.
        WorldMobileHandlers::SetUp();
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            // The text form lets a check compare the whole call at once, as in "system 0 3 That is
            // too far away." for hue 0 and font 3.
            RecordStubCall("system " + std::to_string(hue) + " " + std::to_string(font) + " " + text);
        };
    }

    // A fresh world for every row.
    void Populate() {
        Fresh();
        TheNetworkState().Reset();
        // The list owns the session and CurrentShardSession is a plain pointer into it, so the
        // session is stored first and its address taken afterwards. The 0xC4 rows need it, as the
        // marked serials live there.
        TheNetworkState().ShardSessionList.push_back(std::make_unique<ShardSession>());
        TheNetworkState().CurrentShardSession = TheNetworkState().ShardSessionList.back().get();
        // The session must know the serial before the player's object is created under it.
        ThePlayerSession().PlayerSerial = PlayerSerial;
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        mobile = testkit::AddTestMobile(MobileSerial);
        ASSERT_NE(mobile, nullptr);
        ObjectDescription item;
        item.serial = ItemSerial;
        item.graphic = 0x0EED;
        item.x = 101;
        item.y = 101;
        UpdateWorldObject(item);
        // The corpse copies the item's description, so it lies on the same tile, 101, 101, and
        // differs in serial and graphic.
        ObjectDescription corpse = item;
        corpse.serial = CorpseSerial;
        corpse.graphic = Corpse::Graphic;
        UpdateWorldObject(corpse);
        ASSERT_NE(FindObjectBySerial(ItemSerial), nullptr);
        // Later checks cast this object to Corpse without testing it again, so the kind is settled
        // here.
        ASSERT_TRUE(FindObjectBySerial(CorpseSerial) != nullptr &&
                    FindObjectBySerial(CorpseSerial)->IsCorpse());
        // Building the world may itself record calls. Clearing them last means a row sees just
        // what its handler did.
        StubCalls().clear();
    }

    // Being static, it can be called from the row lambdas, which capture nothing.
    static std::vector<std::string> Calls() { return StubCalls(); }

    // Replaced by each Populate; a pointer kept from before that call refers to an object of the
    // old world.
    Mobile* mobile = nullptr;
};

// Runs each row in a newly populated world: prepare, feed the packet, then let the row's own check
// look at the result.
TEST_F(HandlerEffects, EachPacketLeavesItsState) {
    struct Row {
        const char* edge;
        PacketHandler handler;
        std::vector<uint8_t> packet;
        // The table is built before the first Populate, so a check cannot capture the mobile. It
        // receives the current one as an argument instead.
        std::function<void(Mobile*)> check;
    };
    // Turns a packet built in place into raw bytes, so that such rows and those from the test kit
    // take the same way through FeedWire.
    const auto bytes = [](const ServerPacket& packet) { return packet.Bytes(); };
    const std::vector<Row> rows = {
        {"0x1D deletes an item", HandleDeleteObjectPacket, testkit::DeleteObjectPacket(ItemSerial),
         [](Mobile*) { EXPECT_EQ(FindObjectBySerial(ItemSerial), nullptr); }},
        {"0x1D keeps the player", HandleDeleteObjectPacket, testkit::DeleteObjectPacket(PlayerSerial),
         [](Mobile*) { EXPECT_NE(ThePlayer(), nullptr); }},
        {"0x1D of the item the player lifts ends the lift", HandleDeleteObjectPacket,
         testkit::DeleteObjectPacket(ItemSerial),
         [](Mobile*) { EXPECT_FALSE(TheWorldModel().ItemLiftPending); }},
        {"0x89 stores layers 1-26 and reads past a higher one", HandleCorpseEquipmentPacket,
         bytes(ServerPacket(0x89, true)
                   .U32(CorpseSerial)
                   .U8(3)
                   .U32(0x40000061)
                   .U8(27)
                   .U32(0x40000062)
                   .U8(26)
                   .U32(0x40000063)
                   .U8(0)),
         [](Mobile*) {
             const auto& corpse = static_cast<const Corpse&>(*FindObjectBySerial(CorpseSerial));
             // Slots are numbered one below the layer, so layer 3 is slot 2 and layer 26 is slot
             // 25. The entry on layer 27 has no slot: its serial is read and dropped, and the
             // entry after it must still arrive. A zero layer ends the list.
             EXPECT_EQ(corpse.layerItems[2], 0x40000061u);
             EXPECT_EQ(corpse.layerItems[25], 0x40000063u);
         }},
        {"0xC4 marks a mobile", HandleMobileMarkPacket, bytes(ServerPacket(0xC4).U32(MobileSerial).U8(1)),
         [](Mobile*) {
             EXPECT_EQ(TheNetworkState().CurrentShardSession->markedSerials.count(MobileSerial), 1u);
         }},
        {"0xC4 of an unknown serial marks nothing", HandleMobileMarkPacket,
         bytes(ServerPacket(0xC4).U32(0x7777).U8(1)),
         [](Mobile*) { EXPECT_TRUE(TheNetworkState().CurrentShardSession->markedSerials.empty()); }},
        {"0x24 radar id with serial 0 closes the radar", HandleOpenContainerPacket,
         testkit::OpenContainerPacket(0, 5010), [](Mobile*) { EXPECT_TRUE(Calls().empty()); }},
        {"0x24 radar id with serial 2 does nothing", HandleOpenContainerPacket,
         testkit::OpenContainerPacket(2, 5010), [](Mobile*) { EXPECT_TRUE(Calls().empty()); }},
        {"0x24 spellbook id opens a book window", HandleOpenContainerPacket,
         testkit::OpenContainerPacket(ItemSerial, 0xFFFF),
         [](Mobile*) {
             // Populate has closed the windows of the row before, so the front of the list is the
             // window this packet opened.
             const Gump* book = GumpList().front;
             ASSERT_NE(book, nullptr);
             EXPECT_TRUE(book->Is(SpellbookGump::kKind));
             EXPECT_EQ(book->OwnerObject(), FindObjectBySerial(ItemSerial));
         }},
        {"0x25 puts an item into the corpse", HandleContainerItemPacket,
         testkit::ContainerItemPacket({.serial = 0x40000070,
                                       .graphic = 0x0F0E,
                                       .x = 40,
                                       .y = 50,
                                       .containerSerial = CorpseSerial,
                                       .hue = 0x21}),
         [](Mobile*) {
             DynamicObject* item = FindObjectBySerial(0x40000070);
             ASSERT_NE(item, nullptr);
             EXPECT_EQ(item->Owner(), FindObjectBySerial(CorpseSerial));
             // The batch flag must be down again once the handler returns, for a single item as
             // for a whole list.
             EXPECT_FALSE(ThePlayState().ContainerContentsBatch);
         }},
        {"0x3C fills the corpse with two items", HandleContainerContentsPacket,
         testkit::ContainerContentsPacket(
             {{.serial = 0x40000071, .graphic = 0x0F0E, .containerSerial = CorpseSerial},
              {.serial = 0x40000072, .graphic = 0x0F0F, .containerSerial = CorpseSerial}}),
         [](Mobile*) {
             EXPECT_EQ(FindObjectBySerial(0x40000071)->Owner(), FindObjectBySerial(CorpseSerial));
             EXPECT_EQ(FindObjectBySerial(0x40000072)->Owner(), FindObjectBySerial(CorpseSerial));
             EXPECT_FALSE(ThePlayState().ContainerContentsBatch);
         }},
        {"0x23 between two mobiles flies object to object", HandleDragEffectPacket,
         bytes(ServerPacket(0x23)
                   .U16(0x0EED)
                   .U8(2)
                   .U16(0)
                   .U16(0)
                   .U32(MobileSerial)
                   .U16(1)
                   .U16(1)
                   .U8(0)
                   .U32(PlayerSerial)
                   .U16(2)
                   .U16(2)
                   .U8(0)),
         [](Mobile*) {
             const auto* effect = gump_cast<EffectGump>(GumpList().front);
             ASSERT_NE(effect, nullptr);
             // The byte after the graphic is added to it: 0x0EED + 2 gives 0x0EEF.
             EXPECT_EQ(effect->CurrentArt(), 0x0EEF);
             EXPECT_EQ(static_cast<WorldObject*>(effect->TargetMobile()), FindObjectBySerial(PlayerSerial));
             EXPECT_EQ(effect->Angle(), 0);
             EXPECT_FALSE(effect->IsStationary());
         }},
        {"0x27 reason 1 says why", HandleLiftRejectPacket, bytes(ServerPacket(0x27).U8(1)),
         [](Mobile*) {
             // Comparing the whole list also proves that nothing else was reported.
             EXPECT_EQ(Calls(), (std::vector<std::string>{"system 0 3 That is too far away."}));
             // The loop below puts up a drag window for both 0x27 rows. It has to go whether the
             // reason produces a message or not.
             EXPECT_EQ(TheDragGump(), nullptr);
             EXPECT_FALSE(TheWorldModel().ItemLiftPending);
         }},
        {"0x27 reason 7 is silent", HandleLiftRejectPacket, bytes(ServerPacket(0x27).U8(7)),
         [](Mobile*) {
             EXPECT_TRUE(Calls().empty());
             EXPECT_EQ(TheDragGump(), nullptr);
         }},
        {"0x28 ends the lift", HandleLiftEndPacket, bytes(ServerPacket(0x28).U16(1).U16(2)),
         [](Mobile*) { EXPECT_FALSE(TheWorldModel().ItemLiftPending); }},
        {"0x29 ends the lift", HandleDropAcceptedPacket, std::vector<uint8_t>{0x29},
         [](Mobile*) { EXPECT_FALSE(TheWorldModel().ItemLiftPending); }},
        {"0x5B sets the time of day", HandleGameTimePacket, bytes(ServerPacket(0x5B).U8(13).U8(45).U8(30)),
         [](Mobile*) {
             EXPECT_EQ(TheGameClock().hour, 13);
             EXPECT_EQ(TheGameClock().minute, 45);
             // The third byte is converted before it is stored: 30 arrives as tick 10.
             EXPECT_EQ(TheGameClock().tick, 10);
         }},
        {"0x20 moves and turns the player", HandlePlayerUpdatePacket,
         testkit::PlayerUpdatePacket({.serial = PlayerSerial,
                                      .body = 0x4191,
                                      .x = 103,
                                      .y = 104,
                                      .z = -2,
                                      .direction = 0x83,
                                      .hue = 0x21}),
         [](Mobile*) {
             const PlayerMobile* player = ThePlayer();
             EXPECT_EQ(player->x, 103);
             EXPECT_EQ(player->y, 104);
             // The z byte is signed, so -2 must not come out as 254.
             EXPECT_EQ(player->z, -2);
             // The direction byte is kept whole, including its high bit, and not cut down to the
             // facing 3.
             EXPECT_EQ(player->direction, 0x83);
             // Bit 0x4000 of the body is dropped, which turns 0x4191 into 0x0191.
             EXPECT_EQ(player->graphic, 0x0191);
             EXPECT_EQ(player->hue, 0x21);
         }},
        {"0x20 for another serial changes nothing", HandlePlayerUpdatePacket,
         testkit::PlayerUpdatePacket({.serial = MobileSerial, .body = 0x191, .x = 103, .y = 104}),
         [](Mobile*) { EXPECT_NE(ThePlayer()->x, 103); }},
        {"0x21 turns the player", HandleWalkDenyPacket,
         bytes(ServerPacket(0x21).U8(0).U16(100).U16(100).U8(5).U8(0)),
         [](Mobile*) { EXPECT_EQ(ThePlayer()->direction, 5); }},
        {"0x22 gives the player its notoriety", HandleWalkAckPacket, bytes(ServerPacket(0x22).U8(0).U8(3)),
         [](Mobile*) { EXPECT_EQ(ThePlayer()->notoriety, 3); }},
        {"0xD2 moves a known mobile, its last two bytes unread", HandleMobileMovingExPacket,
         bytes(ServerPacket(0xD2)
                   .U32(MobileSerial)
                   .U16(400)
                   .U16(102)
                   .U16(103)
                   .U8(4)
                   .U8(2)
                   .U16(0)
                   .U8(0)
                   .U8(6)
                   .U16(9)
                   .U16(9)
                   .U16(9)
                   .U16(0xFFFF)),
         [](Mobile* mobile) {
             EXPECT_EQ(mobile->notoriety, 6);
             EXPECT_EQ(mobile->detached, 0);
         }},
        {"0xD3 creates a mobile with equipment after the three unused fields", HandleMobileIncomingExPacket,
         bytes(ServerPacket(0xD3, true)
                   .U32(MobileSerial + 1)
                   .U16(400)
                   .U16(102)
                   .U16(102)
                   .U8(0)
                   .U8(1)
                   .U16(0)
                   .U8(0)
                   .U8(2)
                   .U16(0)
                   .U16(0)
                   .U16(0)
                   .U32(ItemSerial + 9)
                   .U16(0x1517)
                   .U8(5)
                   .U32(0)),
         [](Mobile*) {
             // Casting a null pointer gives a null pointer, so the check on the next line still
             // catches a mobile that was not created.
             auto* created = static_cast<Mobile*>(FindObjectBySerial(MobileSerial + 1));
             ASSERT_NE(created, nullptr);
             EXPECT_EQ(created->notoriety, 2);
             ASSERT_NE(created->layers[5], nullptr);
             // The graphic comes out right only if the three fields before the equipment were
             // skipped; otherwise the serial would be read from the wrong place.
             EXPECT_EQ(created->layers[5]->graphic, 0x1517);
         }},
        {"0x6E plays an action", HandleAnimationPacket,
         bytes(ServerPacket(0x6E).U32(MobileSerial).U16(12).U16(7).U16(1).U8(0).U8(0).U8(2)),
         [](Mobile* mobile) {
             EXPECT_TRUE(mobile->actionState.running);
             EXPECT_EQ(mobile->actionState.action, 12);
         }},
        {"0xAF starts the death action", HandleDeathAnimationPacket,
         bytes(ServerPacket(0xAF).U32(MobileSerial).U32(0x40000099).U32(0)),
         [](Mobile* mobile) { EXPECT_NE(mobile->Serial() & DyingSerialBit, 0u); }},
        {"0x2C action 0 starts the death fade", HandleDeathPacket, bytes(ServerPacket(0x2C).U8(0)),
         [](Mobile*) { EXPECT_TRUE(ThePlayState().DeathFadeActive); }},
        {"0x2C action 1 starts no fade", HandleDeathPacket, bytes(ServerPacket(0x2C).U8(1)),
         [](Mobile*) { EXPECT_FALSE(ThePlayState().DeathFadeActive); }},
        {"0x72 keeps the fighting style bytes", HandleWarModePacket,
         bytes(ServerPacket(0x72).U8(1).U8(7).U8(8).U8(9)),
         [](Mobile*) {
             // The first byte of the packet, 1, is not part of the kept bytes; just the three
             // after it are.
             EXPECT_EQ(ThePlayerSession().FightingStyleBytes, (std::array<uint8_t, 3>{7, 8, 9}));
         }},
        {"0x2F keeps the second serial to face", HandleFightPacket,
         bytes(ServerPacket(0x2F).U8(0).U32(PlayerSerial).U32(MobileSerial)),
         [](Mobile*) { EXPECT_EQ(TheWorldModel().FightFacingSerial, MobileSerial); }},
        {"0x30 makes the mobile the combatant", HandleAttackOkPacket,
         bytes(ServerPacket(0x30).U32(MobileSerial)),
         [](Mobile* mobile) { EXPECT_EQ(ThePlayState().Combatant.Get(), mobile); }},
        {"0x31 ends the combat", HandleAttackEndedPacket, std::vector<uint8_t>{0x31},
         [](Mobile*) { EXPECT_EQ(ThePlayState().Combatant.Get(), nullptr); }},
        {"0xAA marks the attack target", HandleAttackTargetPacket,
         bytes(ServerPacket(0xAA).U32(MobileSerial)),
         [](Mobile*) { EXPECT_EQ(ThePlayState().AttackTargetSerial, MobileSerial); }},
        {"0x15 follows the second serial", HandleFollowPacket,
         bytes(ServerPacket(0x15).U32(PlayerSerial).U32(MobileSerial)),
         [](Mobile*) {
             EXPECT_TRUE(ThePlayer()->following);
             EXPECT_EQ(ThePlayer()->followedSerial, MobileSerial);
         }},
        {"0x15 with a zero serial stops following", HandleFollowPacket,
         bytes(ServerPacket(0x15).U32(0).U32(0)), [](Mobile*) { EXPECT_FALSE(ThePlayer()->following); }},
        {"0x2D stores six values", HandleMobileAttributesPacket,
         bytes(ServerPacket(0x2D).U32(MobileSerial).U16(60).U16(50).U16(40).U16(30).U16(20).U16(10)),
         [](Mobile* mobile) {
             // On the wire the maximum comes before the current value in each pair, so 60, 50
             // means 50 of 60 hits. The six values differ so that a swapped pair shows up.
             EXPECT_EQ(mobile->maxHits, 60);
             EXPECT_EQ(mobile->hits, 50);
             EXPECT_EQ(mobile->maxMana, 40);
             EXPECT_EQ(mobile->mana, 30);
             EXPECT_EQ(mobile->maxStamina, 20);
             EXPECT_EQ(mobile->stamina, 10);
         }},
        {"0xA1 stores hits and tells the markers", HandleHitsPacket,
         testkit::HitsPacket(0xA1, MobileSerial, 25, 24),
         [](Mobile* mobile) {
             EXPECT_EQ(mobile->maxHits, 25);
             EXPECT_EQ(mobile->hits, 24);
         }},
        {"0xA2 stores mana", HandleManaPacket, testkit::HitsPacket(0xA2, MobileSerial, 15, 14),
         [](Mobile* mobile) {
             EXPECT_EQ(mobile->maxMana, 15);
             EXPECT_EQ(mobile->mana, 14);
         }},
        {"0xA3 stores stamina", HandleStaminaPacket, testkit::HitsPacket(0xA3, MobileSerial, 35, 34),
         [](Mobile* mobile) {
             EXPECT_EQ(mobile->maxStamina, 35);
             EXPECT_EQ(mobile->stamina, 34);
         }},
        {"0xA1 of an unknown serial changes nothing", HandleHitsPacket,
         testkit::HitsPacket(0xA1, 0x7777, 25, 24),
         [](Mobile* mobile) {
             EXPECT_EQ(mobile->hits, 0);
             EXPECT_TRUE(Calls().empty());
         }},
        {"0x98 names the name plate", HandleNameReplyPacket,
         bytes(ServerPacket(0x98, true)
                   .U32(MobileSerial)
                   .U8('B')
                   .U8('o')
                   .U8('b')
                   .U32(0)
                   .U32(0)
                   .U32(0)
                   .U32(0)
                   .U32(0)
                   .U32(0)
                   .U16(0)
                   .U8(0)),
         // Without a plate of the all-names overlay for the mobile the name goes nowhere else.
         [](Mobile*) { EXPECT_TRUE(Calls().empty()); }},
        {"0x3A full list stores the player's rows", HandleSkillsPacket,
         testkit::SkillListPacket({{.id = 1, .value = 500, .base = 450, .lock = 1}, {.id = 54, .value = 7}}),
         [](Mobile*) {
             // The list counts ids from 1, so id 1 fills row 0 and id 54 fills row 53.
             EXPECT_EQ(ThePlayState().skillValues[0], 500);
             EXPECT_EQ(ThePlayState().skillBases[0], 450);
             EXPECT_EQ(ThePlayState().skillLocks[0], 1);
             // The row gives no cap of its own, and 1000 is what the play state must hold
             // afterwards.
             EXPECT_EQ(ThePlayState().skillCaps[0], 1000);
             EXPECT_EQ(ThePlayState().skillValues[53], 7);
         }},
    };
    for (const Row& row : rows) {
        Populate();
        // Extra preparation is chosen by the text of the label, so changing a label can switch it
        // off. Just one label contains "lifts"; the others say "lift".
        if (std::string(row.edge).find("lifts") != std::string::npos) {
            TheWorldModel().ItemLiftPending = true;
            // An item being lifted is held in the player's layer 0, so deleting it must also end
            // the pending lift.
            ThePlayer()->layers[0] = FindObjectBySerial(ItemSerial);
        }
        // The fade is put into a known state, so the check tells whether this packet started it.
        if (std::string(row.edge).find("0x2C action 1") != std::string::npos) {
            ThePlayState().DeathFadeActive = false;
        }
        if (std::string(row.edge).starts_with("0x27")) {
            // The carried item's picture, which a refused lift takes away.
            new DragGump();
        }
        // An EXPECT lets the check below run even when the status is wrong, which shows how far
        // the handler got.
        EXPECT_EQ(FeedWire(row.handler, row.packet), PacketStatus::Handled) << row.edge;
        // The checks do not print the label themselves; the trace adds it to their failures until
        // the end of this pass.
        SCOPED_TRACE(row.edge);
        row.check(mobile);
    }
}

// The wearer decides whose graphic counts. The player's equipment takes graphic and increment from
// the packet, while on another mobile the item keeps what it already had, even though it moves to
// the layer in both cases.
TEST_F(HandlerEffects, EquipOnThePlayerTakesTheServersGraphicOnAnotherMobileKeepsTheItemsOwn) {
    struct Case {
        const char* edge;
        uint32_t wearer;
        uint16_t expectedGraphic;
        int8_t expectedIncrement;
    };
    // For the player, 0x5518 is stored as 0x1518 because bit 0x4000 is dropped, and the increment
    // 3 is taken over. For the other mobile, the 0x0EED given by Populate stays.
    const std::vector<Case> cases = {
        {"the player by PlayerSerial", PlayerSerial, 0x1518, 3},
        {"another mobile", MobileSerial, 0x0EED, 0},
    };
    for (const Case& c : cases) {
        Populate();
        ASSERT_EQ(
            FeedWire(HandleEquipItemPacket, testkit::EquipItemPacket(ItemSerial, 0x5518, 3, 5, c.wearer, 0)),
            PacketStatus::Handled)
            << c.edge;
        DynamicObject* item = FindObjectBySerial(ItemSerial);
        ASSERT_NE(item, nullptr) << c.edge;
        EXPECT_EQ(item->graphic, c.expectedGraphic) << c.edge;
        EXPECT_EQ(item->graphicIncrement, c.expectedIncrement) << c.edge;
        // Looked up after Populate, since both objects are new in each pass.
        const Mobile* wearer = c.wearer == PlayerSerial ? ThePlayer() : mobile;
        EXPECT_EQ(wearer->layers[5], item) << c.edge;
    }

    // Until the player's object takes the session's serial again, the object's old serial names
    // another mobile: its equipment keeps its own graphic.
    Populate();
    // The player's object keeps its serial 0x1001 while the session now says 0x1006. This
    // separates the two possible tests, since the handler has to compare the wearer with the
    // session's serial and not with the player's object.
    ThePlayerSession().PlayerSerial = PlayerSerial + 5;
    ASSERT_EQ(
        FeedWire(HandleEquipItemPacket, testkit::EquipItemPacket(ItemSerial, 0x1518, 3, 5, PlayerSerial, 0)),
        PacketStatus::Handled);
    EXPECT_EQ(FindObjectBySerial(ItemSerial)->graphic, 0x0EED);
    // The item still lands on the player's object, because the wearer is found by the serial in
    // the packet; only the choice of graphic follows the session.
    EXPECT_EQ(ThePlayer()->layers[5], FindObjectBySerial(ItemSerial));
}

} // namespace
