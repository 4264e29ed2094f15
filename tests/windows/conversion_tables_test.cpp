/*
 * Checks that sound numbers and item graphics arriving in packets are swapped through the install
 * folder's .def tables before they are used. The fixture writes the two tables, loads them and
 * hooks the sound request. A test then feeds packet bytes to a handler and reads either the
 * recorded stub calls or the window that opened. The tables must be on disk before
 * DefTables::LoadAll runs, and the list of stub calls is shared state, so it is cleared between
 * packets.
 */
#include "chat/speech_effect_handlers.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "resources/def_tables.h"
#include "testkit/def_file_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"
#include "tests/net/server_packet.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "windows/containers/shop_gump.h"
#include "windows/containers/shop_handlers.h"
#include "windows/server/server_requested_windows.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/sound_requests.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t VendorSerial = 0x00000030u;

// The handlers read the install folder's "art.def" and "sound.def" through the conversion tables.
class ConversionTables : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        // Item graphics are keyed 0x4000 above their own number here, so this entry turns item
        // 0x0EED (3821) into 0x0EEF (3823) and supplies hue 0x21 (33).
        testkit::WriteText(
            Install() / "Art.def",
            testkit::DefFileText({testkit::DefDefinition(0x4000 + 0x0EED, {0x4000 + 0x0EEF}, 0x21)}));
        testkit::WriteText(
            Install() / "sound.def",
            testkit::DefFileText({testkit::DefDefinition(5, {1400}, 0), testkit::DefDefinition(6, {40}, 0)}));
        OpenTableAsWritten();
        ASSERT_TRUE(DefTables::LoadAll());
        TerrainCentre() = {100, 100, 0};
        TheSoundRequests().playSoundAtObject = [](int32_t sound, int32_t, int32_t, int32_t, float, int32_t,
                                                  int32_t, int32_t) {
            RecordStubCall("PlaySoundAtObject " + std::to_string(sound));
        };
        StubCalls().clear();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

TEST_F(ConversionTables, SoundsPassTheirTableBeforeTheHighestSoundCheck) {
    struct Case {
        uint16_t sound;
        std::vector<std::string> calls;
    };
    // Sound 5 is itself low enough to play, so its empty call list shows that the limit is applied
    // to 1400, the number after the swap.
    const std::vector<Case> cases = {
        {5, {}},                       // its replacement is past the highest sound
        {6, {"PlaySoundAtObject 40"}}, // replaced
        {7, {"PlaySoundAtObject 7"}},  // no entry
        {1340, {}},                    // past the highest sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        StubCalls().clear();
        EXPECT_EQ(Feed(HandleSoundPacket, ServerPacket(0x54).U8(1).U16(c.sound).U16(0).U16(1).U16(2).U16(3)),
                  PacketStatus::Handled);
        EXPECT_EQ(StubCalls(), c.calls);
    }
}

TEST_F(ConversionTables, SellListItemsShowTheirArtTableReplacement) {
    ObjectDescription description;
    description.serial = VendorSerial;
    description.graphic = 400;
    description.x = 100;
    description.y = 100;
    UpdateWorldObject(description);
    ASSERT_NE(FindObjectBySerial(VendorSerial), nullptr);

    ServerPacket sell(0x9E, true);
    // The word 3 is the number of entries that follow. The first two share a graphic and differ in
    // hue, and the third has a graphic without a table entry.
    sell.U32(VendorSerial).U16(3);
    sell.U32(0x40000201u).U16(0x0EED).U16(0).U16(1).U16(2).U16(0);
    sell.U32(0x40000202u).U16(0x0EED).U16(0x55).U16(1).U16(2).U16(0);
    sell.U32(0x40000203u).U16(0x0EEE).U16(0).U16(1).U16(2).U16(0);
    EXPECT_EQ(Feed(HandleShopSellListPacket, sell), PacketStatus::Handled);
    auto* shop = gump_cast<ShopGump>(GumpList().front->NextSibling());
    ASSERT_NE(shop, nullptr);
    std::vector<std::pair<uint16_t, uint16_t>> shown;
    for (const ShopListEntry& entry : shop->Entries()) {
        shown.emplace_back(entry.graphic, entry.hue);
    }
    // The table's hue 33 is used only where the packet sent hue 0: the second entry keeps its own
    // 0x55 (85), and 0x0EEE (3822) passes through unchanged.
    EXPECT_EQ(shown, (std::vector<std::pair<uint16_t, uint16_t>>{{3823, 33}, {3823, 85}, {3822, 0}}));
}

} // namespace
