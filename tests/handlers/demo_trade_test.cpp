/*
 * Runs a whole secure trade between the client's handlers and the demo server's trade logic
 * without a socket. A request, either built by Give or taken from the main connection's send
 * buffer by TakeSent, goes to Answer, which lets the demo trade reply and feeds the reply to the
 * routed handlers through Deliver. The tests then compare both sides: the client's world objects
 * and trade window, and the server's container records. Both sides start from the same backpack
 * contents, and an item has to be lifted before it can be dropped.
 */
#include "core/hook_tables.h"
#include "handlers/packet_routing.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/packet_fields.h"
#include "net/packet_length_table.h"
#include "net/wire_order.h"
#include "resources/tile_data.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_container_art.h"
#include "testkit/demo_party.h"
#include "testkit/demo_trade.h"
#include "testkit/install_fixture.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/toggle_control.h"
#include "windows/containers/container_gump.h"
#include "windows/containers/trade_gump.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Packets = std::vector<std::vector<uint8_t>>;
using testkit::DemoTrade;

constexpr uint32_t PlayerSerial = 0x00000042u;
constexpr uint32_t Backpack = 0x40001002u;
constexpr uint32_t Potion = 0x40001011u;
constexpr uint32_t Book = 0x40001013u;

// The villager's trade in the demo server, its answers handed to the client's own handlers and the
// client's requests handed back, as over the connection.
class DemoTradeLoopback : public InstallFixture {
  protected:
    // The session's player serial is set before the player mobile is created with it, and the
    // backpack exists before the packets that put items into it. The main connection is needed
    // because TakeSent reads the client's requests from its send buffer.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        OpenTableAsWritten();
        LoadTileData();
        CreateMainConnection();
        ThePlayerSession().PlayerSerial = PlayerSerial;
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        new Mobile(testkit::DemoVillagerSerial, 0x0191, 0);
        new Container(Backpack, 0x0E75, 0, true);
        // The client knows the backpack's contents, as on entering the demo world.
        for (const testkit::ContainedItem& item : backpackContents_) {
            Deliver({testkit::ContainerItemPacket(item)});
        }
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // Server packets into the client's handlers, each one expected to be taken whole.
    static void Deliver(Packets packets) {
        // The packets are taken by value because a variable-length packet has its length field
        // rewritten in place, from wire order to host order, before its handler reads it.
        for (std::vector<uint8_t>& packet : packets) {
            if (IsVariableLengthId(packet[0])) {
                LengthFieldToHostOrder(packet.data());
            }
            const PacketHandler handler = RoutedHandlerFor(packet[0]);
            // A fatal assertion leaves only this helper, so the test that called it goes on with
            // its own checks.
            ASSERT_NE(handler, nullptr) << std::hex << int(packet[0]);
            PacketReader reader(packet);
            EXPECT_EQ(handler(reader), PacketStatus::Handled) << std::hex << int(packet[0]);
        }
    }
    // What the client queued for the server since the last call, each packet as it travels.
    static Packets TakeSent() {
        Packets packets;
        GameConnection* connection = TheMainConnection();
        const uint8_t* bytes = connection->SendBuffer();
        // The send buffer holds packets back to back, so each length gives the start of the next
        // one and must not be zero. It comes from the table, or for a variable-length id from
        // bytes 1 and 2, high byte first: 0x6F, 0, 17 gives 0 << 8 | 17, a packet of 17 bytes.
        for (size_t at = 0; at < connection->SendCount();) {
            size_t length = TableLengthOf(bytes[at]);
            if (IsVariableLengthId(bytes[at])) {
                length = size_t{bytes[at + 1]} << 8 | bytes[at + 2];
            }
            packets.emplace_back(bytes + at, bytes + at + length);
            at += length;
        }
        // The bytes are copied out above, so the buffer can be emptied here; the next call then
        // returns only what was queued after this one.
        connection->Reset();
        return packets;
    }
    // The client's requests answered by the demo trade.
    void Answer(const Packets& requests) {
        // Handles is asked before Answer for each request, so a packet the trade does not claim
        // stops the loop instead of being answered. The replies to one request reach the client
        // before the next request is looked at.
        for (const std::vector<uint8_t>& request : requests) {
            ASSERT_TRUE(trade.Handles(request, containers)) << std::hex << int(request[0]);
            Deliver(trade.Answer(request, PlayerSerial, containers));
        }
    }
    // The player lifts an item of the backpack and lets it go over target.
    void Give(uint32_t item, uint32_t target) {
        // The lift goes to the containers alone, which note the carried item and send nothing
        // back. The serial is written high byte first, so Potion becomes 0x40, 0x00, 0x10, 0x11,
        // followed by an amount of 1.
        EXPECT_TRUE(containers
                        .Answer({0x07, uint8_t(item >> 24), uint8_t(item >> 16), uint8_t(item >> 8),
                                 uint8_t(item), 0, 1})
                        .empty());
        // The item's serial fills bytes 1 to 4 and the target's serial bytes 10 to 13, both high
        // byte first. The target may be a mobile, such as the villager, or a container, such as
        // the own trade box.
        const std::vector<uint8_t> drop{0x08,
                                        uint8_t(item >> 24),
                                        uint8_t(item >> 16),
                                        uint8_t(item >> 8),
                                        uint8_t(item),
                                        0xFF,
                                        0xFF,
                                        0xFF,
                                        0xFF,
                                        0,
                                        uint8_t(target >> 24),
                                        uint8_t(target >> 16),
                                        uint8_t(target >> 8),
                                        uint8_t(target)};
        // The client forgets what it lifts until the server places it again.
        if (DynamicObject* lifted = FindObjectBySerial(item)) {
            lifted->Release();
        }
        Answer({drop});
    }
    // Closed windows that are still in the gump list are passed over, so null means that no trade
    // is showing, whether or not the closed gumps have been flushed.
    static TradeGump* OpenTrade() {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (auto* window = gump_cast<TradeGump>(gump); window != nullptr && !window->IsClosed()) {
                return window;
            }
        }
        return nullptr;
    }
    // Gives 0 both for an object the client does not know and for one without an owner, so a
    // comparison with a real holder's serial fails in either case.
    static uint32_t HolderOf(uint32_t serial) {
        DynamicObject* object = FindObjectBySerial(serial);
        return object != nullptr && object->Owner() != nullptr ? object->Owner()->Serial() : 0;
    }
    // Press and release fall on the same point of the box, which makes them one click. Any request
    // that results waits in the send buffer until TakeSent.
    static void ClickOwnBox(TradeGump& window) {
        window.OwnBox()->OnLButtonDown(2, 2);
        window.OwnBox()->OnLButtonUp(2, 2);
    }

    // Declared before containers, which is built from it: members are initialised in the order of
    // their declaration. SetUp sends the same list to the client, so both sides agree on the
    // backpack.
    const std::vector<testkit::ContainedItem> backpackContents_{
        {Potion, testkit::DemoContainerGraphics::Potion, 0, 1, 44, 65, Backpack, 0x0021},
        {Book, testkit::DemoContainerGraphics::Book, 0, 1, 110, 70, Backpack, 0}};
    testkit::DemoContainers containers{Backpack, backpackContents_};
    DemoTrade trade;
};

// Follows one trade from the first gift to its completion. The potion opens it, the book joins it
// through the own box, and the player's click on that box sends the accept that ends it.
TEST_F(DemoTradeLoopback, AnItemGivenToTheVillagerOpensATradeThatCompletesWhenThePlayerAccepts) {
    Give(Potion, testkit::DemoVillagerSerial);
    TradeGump* window = OpenTrade();
    ASSERT_NE(window, nullptr) << "the villager's answer opens the trade window";
    EXPECT_EQ(window->PartnerName(), "Mira");
    EXPECT_EQ(window->OwnContainerSerial(), DemoTrade::OwnBoxSerial);
    ASSERT_NE(window->OwnView(), nullptr) << "the given potion lies in the own box";
    ASSERT_NE(window->PartnerView(), nullptr) << "her coins lie in hers";
    EXPECT_GT(window->Width(), 0) << "the demo paints the window's background";
    EXPECT_EQ(HolderOf(Potion), DemoTrade::OwnBoxSerial);
    EXPECT_EQ(HolderOf(trade.OfferSerial()), DemoTrade::PartnerBoxSerial);
    EXPECT_FALSE(window->OwnBox()->IsChecked());
    EXPECT_TRUE(window->PartnerBox()->IsChecked()) << "she accepts at once";

    // A second item into the own box takes back her accept and she gives it again.
    Give(Book, DemoTrade::OwnBoxSerial);
    // The same pointer shows that the second item went into the open window and did not start
    // another trade.
    ASSERT_EQ(OpenTrade(), window);
    EXPECT_EQ(HolderOf(Book), DemoTrade::OwnBoxSerial);
    EXPECT_TRUE(window->PartnerBox()->IsChecked());

    // The serial is kept while the trade is open, so the checks after its end still name the coins
    // that were on offer.
    const uint32_t coins = trade.OfferSerial();
    ClickOwnBox(*window);
    const Packets accept = TakeSent();
    // One click must queue exactly one request; Answer then carries it to the demo trade.
    ASSERT_EQ(accept.size(), 1u);
    EXPECT_EQ(accept[0][0], 0x6F);
    Answer(accept);
    FlushClosedGumps();
    EXPECT_EQ(OpenTrade(), nullptr) << "both accepted: the trade is done and its window closed";
    EXPECT_FALSE(trade.IsOpen());
    EXPECT_EQ(FindObjectBySerial(DemoTrade::OwnBoxSerial), nullptr);
    EXPECT_EQ(FindObjectBySerial(Potion), nullptr) << "the potion went to the villager";
    EXPECT_EQ(HolderOf(coins), Backpack) << "her coins are the player's";
    ASSERT_TRUE(containers.Find(coins).has_value()) << "and the server keeps them there, to be lifted again";
    EXPECT_EQ(containers.Find(coins)->amount, DemoTrade::OfferAmount);
    EXPECT_FALSE(containers.Find(Potion).has_value());
}

// Here the player backs out, so each side must end up with what it brought: the potion returns to
// the backpack on client and server, and the coins leave the client's world but remain the
// villager's next offer.
TEST_F(DemoTradeLoopback, ACancelledTradeGivesThePlayersItemsBack) {
    Give(Potion, testkit::DemoVillagerSerial);
    TradeGump* window = OpenTrade();
    ASSERT_NE(window, nullptr);
    const uint32_t coins = trade.OfferSerial();

    // A right click on the window asks the server to cancel.
    window->OnRButtonUp(5, 5);
    const Packets cancel = TakeSent();
    ASSERT_EQ(cancel.size(), 1u);
    // The action follows the id and the two length bytes, hence index 3.
    EXPECT_EQ(cancel[0][3], 1) << "action 1: cancel";
    EXPECT_NE(OpenTrade(), nullptr) << "the window waits for the server";
    Answer(cancel);
    FlushClosedGumps();
    EXPECT_EQ(OpenTrade(), nullptr);
    EXPECT_EQ(HolderOf(Potion), Backpack) << "the potion is back in the backpack";
    EXPECT_TRUE(containers.Find(Potion).has_value());
    EXPECT_EQ(FindObjectBySerial(coins), nullptr) << "her coins stayed with her";
    EXPECT_EQ(trade.OfferSerial(), coins) << "the next trade offers them again";

    // The next gift opens a new trade.
    Give(Potion, testkit::DemoVillagerSerial);
    EXPECT_NE(OpenTrade(), nullptr);
}

// Asks only Handles, which decides whether a packet belongs to the trade, and changes one
// condition at a time: what is carried, who the target is, which item is dropped, and whether a
// trade is open.
TEST_F(DemoTradeLoopback, OtherDropsAndTradePacketsAreNotTheTrades) {
    const auto drop = [](uint32_t item, uint32_t target) {
        return std::vector<uint8_t>{0x08,
                                    uint8_t(item >> 24),
                                    uint8_t(item >> 16),
                                    uint8_t(item >> 8),
                                    uint8_t(item),
                                    0xFF,
                                    0xFF,
                                    0xFF,
                                    0xFF,
                                    0,
                                    uint8_t(target >> 24),
                                    uint8_t(target >> 16),
                                    uint8_t(target >> 8),
                                    uint8_t(target)};
    };
    EXPECT_FALSE(trade.Handles(drop(Potion, testkit::DemoVillagerSerial), containers)) << "nothing carried";
    // The four serial bytes spell 0x40001011, the potion, so from here on it is the carried item.
    containers.Answer({0x07, 0x40, 0x00, 0x10, 0x11, 0, 1});
    EXPECT_FALSE(trade.Handles(drop(Potion, testkit::DemoGuardSerial), containers))
        << "the guard trades nothing";
    EXPECT_FALSE(trade.Handles(drop(Potion, DemoTrade::OwnBoxSerial), containers)) << "no trade is open";
    EXPECT_FALSE(trade.Handles(drop(Book, testkit::DemoVillagerSerial), containers))
        << "not the carried item";
    // The carried potion over the villager is the one drop claimed here. It is not passed to
    // Answer, so no trade is open when the accept below is tried.
    EXPECT_TRUE(trade.Handles(drop(Potion, testkit::DemoVillagerSerial), containers));
    const std::vector<uint8_t> accept{0x6F, 0, 17, 2, 0x40, 0x00, 0x12, 0x00, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(trade.Handles(accept, containers)) << "an accept without a trade";
}

} // namespace
