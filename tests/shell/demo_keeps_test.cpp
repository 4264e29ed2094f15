/*
 * Plays a character against a demo server on its own thread and checks that trades and a house
 * design survive a logout, and that a bought book opens for writing. The fixture logs in through
 * the real screens, sends the vendor's bills as packets and reads the results from the client's
 * own world objects. Sending does not wait for the server, so a test follows a request with
 * RunUntil on the state it should bring about before it goes on.
 */
#include "house/house_designer_services.h"
#include "login/login_flow.h"
#include "login/login_services.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/tile_data.h"
#include "testkit/demo_container_art.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_house.h"
#include "testkit/demo_server_thread.h"
#include "testkit/demo_vendor.h"
#include "tests/shell/demo_road.h"
#include "ui/gump_list.h"
#include "windows/books/book_gump.h"
#include "world/container.h"
#include "world/game_session.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/object_use.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The server is started with this account and password and the login panel is given the same ones,
// so both sides must keep using these constants.
constexpr char Account[] = "demo";
constexpr char Password[] = "walnut-lantern55";
constexpr uint32_t BackpackSerial = 0x40001002u;
constexpr uint32_t PotionSerial = 0x40001011u;
constexpr uint32_t BackpacksBookSerial = 0x40001013u;
// The vendor's red potions and blank books, and what he pays for a book.
constexpr uint32_t RedPotionGoods = 0x40002061u;
constexpr uint32_t BlankBookGoods = 0x40002063u;
constexpr uint32_t PotionPrice = 15, BookPrice = 40, BookBuyBack = 20, StartingGold = 120;
// A wall of the demo's art, placed two cells east of the house's middle; 6 places, 4 commits.
constexpr int32_t WallX = 2, WallY = 0;
constexpr int32_t PlaceCommand = 6, CommitCommand = 4;

// A character of the demo world who buys, sells and builds, leaves and comes back.
class DemoKeeps : public shelltest::DemoRoad {
  protected:
    void SetUp() override {
        // The base writes and opens the demo installation, so it has to run before the tile data
        // is loaded.
        DemoRoad::SetUp();
        LoadTileData();
    }

    // From the main menu on the server, logs in and plays the one character, until its backpack's
    // potion is known.
    bool EnterWorld(const testkit::DemoServerThread& server) {
        StartOnMainMenu(server);
        if (!driver->RunSteps(2) || !ReachCharacterScreen(Account, Password)) {
            return false;
        }
        Type("\r");
        // An active session alone is not enough: the backpack's contents must be known too, or the
        // tests would count and look up things too early.
        return RunUntil([] { return TheGameSession().Active() && InBackpack(PotionSerial) != nullptr; });
    }

    // Back on the main menu, once the server has seen the game connection end; then in again.
    bool LogOutAndBackIn(const testkit::DemoServerThread& server) {
        // Only lines of game connections count, not those of other connections. The log keeps
        // older lines, so closings are counted rather than searched for.
        const auto gameClosings = [&server] {
            const std::vector<std::string> log = server.Log();
            return std::count_if(log.begin(), log.end(), [](const std::string& line) {
                return line.starts_with("[game ") && line.ends_with("] closed");
            });
        };
        // Must be read before the logout, or a quick closing would already be in the number and
        // the wait for a higher one would fail.
        const auto closedBefore = gameClosings();
        LogOutToMainMenu();
        return RunUntil([&] { return gameClosings() > closedBefore; }) && EnterWorld(server);
    }

    // Null when the serial is unknown and also when the item lies elsewhere, even in a bag inside
    // the backpack, as only the direct owner is compared.
    static DynamicObject* InBackpack(uint32_t serial) {
        DynamicObject* item = FindObjectBySerial(serial);
        return item != nullptr && item->Owner() != nullptr && item->Owner()->Serial() == BackpackSerial
                   ? item
                   : nullptr;
    }

    // The things of the graphic in the backpack, counted by their amounts.
    static uint32_t CountInBackpack(uint16_t graphic) {
        const Container* backpack = AsContainer(FindObjectBySerial(BackpackSerial));
        uint32_t count = 0;
        for (DynamicObject* item = backpack != nullptr ? backpack->FirstChild() : nullptr; item != nullptr;
             item = Container::NextChild(*item)) {
            // A stack adds its amount, and an amount of 0 still counts as one thing. A potion of
            // amount 0 and a stack of 2 make 3, so it does not matter whether bought goods were
            // stacked.
            count += item->graphic == graphic ? std::max<uint32_t>(item->amount, 1) : 0;
        }
        return count;
    }

    // Place and graphic must both match. False while the house or its component list is not known
    // yet, so it can serve as a condition to wait on.
    static bool HouseHasWall() {
        const DynamicObject* house = FindObjectBySerial(testkit::DemoHouseSerial);
        if (house == nullptr || house->multiComponents == nullptr) {
            return false;
        }
        const std::list<MultiComponentList::Node>& nodes = house->multiComponents->Nodes();
        return std::any_of(nodes.begin(), nodes.end(), [](const MultiComponentList::Node& node) {
            return node.x == WallX && node.y == WallY && node.component &&
                   node.component->graphic == testkit::DemoGraphics::Wall;
        });
    }

    // Closed windows can still stand in the list, so they are passed over. Null when no open book
    // is found.
    static BookGump* OpenBook() {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (auto* book = gump_cast<BookGump>(gump); book != nullptr && !book->IsClosed()) {
                return book;
            }
        }
        return nullptr;
    }

    // The vendor's bill for goods, each bought in the amount given.
    static void Buy(std::initializer_list<std::pair<uint32_t, uint16_t>> goods) {
        PacketWriter bill;
        bill.Begin(0x3B);
        bill.WriteUInt32(testkit::DemoVendorSerial);
        bill.WriteByte(2);
        // Each row takes 1 + 4 + 2 = 7 bytes, and no number of rows is written before them.
        for (const auto& [serial, amount] : goods) {
            bill.WriteByte(0x1A);
            bill.WriteUInt32(serial);
            bill.WriteUInt16(amount);
        }
        SendPacket(bill);
    }

    static void Sell(uint32_t serial) {
        PacketWriter bill;
        bill.Begin(0x9F);
        bill.WriteUInt32(testkit::DemoVendorSerial);
        // Unlike the bill for buying, this one states its number of rows, here one. The 1 after
        // the serial is the amount sold.
        bill.WriteUInt16(1);
        bill.WriteUInt32(serial);
        bill.WriteUInt16(1);
        SendPacket(bill);
    }
};

TEST_F(DemoKeeps, WhatThePlayerBoughtSoldAndBuiltIsStillHisAtTheNextLogin) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server));

    Buy({{RedPotionGoods, 2}, {BlankBookGoods, 1}});
    // The potion already in the backpack and the two bought ones make 3.
    ASSERT_TRUE(RunUntil([] { return CountInBackpack(testkit::DemoContainerGraphics::Potion) == 3; }))
        << server.LogText();
    Sell(BackpacksBookSerial);
    ASSERT_TRUE(RunUntil([] { return InBackpack(BackpacksBookSerial) == nullptr; })) << server.LogText();
    // 120 - 2 * 15 - 40 + 20 = 70. The purchase alone leaves 50, so the starting gold covers it
    // before the book is sold.
    const uint32_t gold = StartingGold - 2 * PotionPrice - BookPrice + BookBuyBack;
    ASSERT_TRUE(RunUntil([gold] { return CountInBackpack(testkit::DemoContainerGraphics::Coins) == gold; }));

    // Taken before the sign is used, so that the wait below counts just the commands sent from
    // here on: one to place, one to commit.
    const size_t designCommands = server.Received("0xD7");
    UseObject(FindObjectBySerial(testkit::DemoHouseSignSerial));
    // The design commands go out only after the server has answered the use of the sign.
    ASSERT_TRUE(RunUntil([&server] { return server.Logged("sent 0xD8"); }));
    SendHouseDesignCommand(PlaceCommand, {testkit::DemoGraphics::Wall, WallX, WallY});
    SendHouseDesignCommand(CommitCommand);
    ASSERT_TRUE(RunUntil([&] { return server.Received("0xD7") >= designCommands + 2; }));
    // The server having received the commands does not mean that the client has the new design, so
    // this is a wait of its own.
    ASSERT_TRUE(RunUntil(HouseHasWall)) << "the committed design shows before the logout";

    ASSERT_TRUE(LogOutAndBackIn(server)) << server.LogText();
    EXPECT_TRUE(RunUntil([] { return CountInBackpack(testkit::DemoContainerGraphics::Potion) == 3; }))
        << "the bought potions: " << CountInBackpack(testkit::DemoContainerGraphics::Potion);
    EXPECT_EQ(InBackpack(BackpacksBookSerial), nullptr) << "the sold book stays sold";
    EXPECT_EQ(CountInBackpack(testkit::DemoContainerGraphics::Coins), gold);
    // One book was there, one was bought and one sold. With the sold serial gone, the one left is
    // the bought book.
    EXPECT_EQ(CountInBackpack(testkit::DemoContainerGraphics::Book), 1u) << "the bought book";
    EXPECT_TRUE(RunUntil(HouseHasWall)) << "the committed design outlasts the logout";
    LogOutToMainMenu();
}

TEST_F(DemoKeeps, ABoughtBookOpensToBeWrittenInLikeTheBackpacksOwn) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server));
    // Counted first, so the test relies on one book more and not on how many the backpack starts
    // with.
    const uint32_t books = CountInBackpack(testkit::DemoContainerGraphics::Book);
    Buy({{BlankBookGoods, 1}});
    ASSERT_TRUE(
        RunUntil([books] { return CountInBackpack(testkit::DemoContainerGraphics::Book) == books + 1; }));
    DynamicObject* bought = nullptr;
    const Container* backpack = AsContainer(FindObjectBySerial(BackpackSerial));
    // The new book's serial is not known beforehand, so it is found as the book that is not the
    // backpack's own. The backpack needs no null check, since the count just reached at least one.
    for (DynamicObject* item = backpack->FirstChild(); item != nullptr; item = Container::NextChild(*item)) {
        if (item->graphic == testkit::DemoContainerGraphics::Book && item->Serial() != BackpacksBookSerial) {
            bought = item;
        }
    }
    ASSERT_NE(bought, nullptr);

    UseObject(bought);
    // The window is not expected at once: the wait gives the server time to answer the use of the
    // book.
    ASSERT_TRUE(RunUntil([] { return OpenBook() != nullptr; })) << server.LogText();
    const BookGump* book = OpenBook();
    EXPECT_TRUE(book->IsWritable());
    EXPECT_EQ(book->PageCount(), 4);
    EXPECT_TRUE(book->Title().empty()) << "a blank book";
    LogOutToMainMenu();
}

} // namespace
