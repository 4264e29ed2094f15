/*
 * Plays the demo server's side of a conversation and checks what the client makes of it. Most
 * tests hand a request, as raw bytes or from a packet builder, to one of the testkit's answer
 * functions, pass the packets it returns to DeliverRouted, and then look at the windows, the world
 * objects or the journal. Others examine the answer itself or, for trades, the DemoContainers
 * backpack it changes. The windows, journal, party and preferences are process-wide, so the
 * fixture resets that state after each test. Objects and speakers have to be in the world before
 * the packets that refer to them are delivered.
 */
#include "chat/chat_hooks_install.h"
#include "chat/chat_services.h"
#include "chat/journal.h"
#include "chat/speech_services.h"
#include "core/hook_tables.h"
#include "core/wide_text.h"
#include "handlers/packet_routing.h"
#include "net/builders/text_builders.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "resources/ascii_font.h"
#include "resources/tile_data.h"
#include "resources/unicode_font.h"
#include "settings/preferences.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_bulletin_board.h"
#include "testkit/demo_chat.h"
#include "testkit/demo_containers.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_map.h"
#include "testkit/demo_map_art.h"
#include "testkit/demo_party.h"
#include "testkit/demo_skill_use.h"
#include "testkit/demo_speech.h"
#include "testkit/demo_tips.h"
#include "testkit/demo_vendor.h"
#include "testkit/install_fixture.h"
#include "testkit/server_protocol.h"
#include "testkit/test_mobiles.h"
#include "testkit/tiledata_writer.h"
#include "tests/handlers/routed_delivery.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_openers.h"
#include "windows/containers/bill_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/help/tips_gump.h"
#include "windows/maps/course_gump.h"
#include "windows/social/bulletin_board_gump.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/party_roster.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t Backpack = 0x40001002u, Gold = 0x40001014u;
// A tip's text follows the packet's id, length, kind, tip number and text length.
constexpr size_t TipTextOffset = 10;

// The demo installation's art and fonts, with the game windows' openers in place.
class DemoAnswers : public InstallFixture {
  protected:
    // The base fixture comes first because the files are written into its Install() directory, and
    // the table is opened only once they are there.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
        InstallWindowsHooks();
        // The demo tile data makes the vendor's sale containers containers.
        testkit::TileDataWriter tiles;
        testkit::AddDemoTiles(tiles);
        ASSERT_TRUE(ApplyTileData(tiles.Bytes()));
        // The same spot at which the tests place the vendor, the map and the board.
        TerrainCentre() = {100, 100, 0};
    }
    void TearDown() override {
        // Runs before the base TearDown, in the reverse order of SetUp, so that windows and
        // objects of one test do not reach the next.
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

TEST_F(DemoAnswers, UsingTheVendorOpensItsGoodsAndASignedBillEndsTheTrade) {
    DeliverRouted(testkit::DemoVendorArrival(100, 100));
    auto* vendor = dynamic_cast<Mobile*>(FindObjectBySerial(testkit::DemoVendorSerial));
    ASSERT_NE(vendor, nullptr);
    ASSERT_NE(vendor->layers[ShopGump::StockLayer], nullptr);
    ASSERT_NE(vendor->layers[ShopGump::SingleItemLayer], nullptr);

    // A use request is the packet id and a serial, high byte first: 0, 0, 0x20, 0x05 is 0x2005,
    // the vendor.
    const std::vector<uint8_t> use{0x06, 0, 0, 0x20, 0x05};
    DeliverRouted(testkit::DemoVendorAnswer(use));
    ShopGump* shop = nullptr;
    // Walks the whole list but keeps the first shop found, as other windows may stand before or
    // after it.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        shop = shop != nullptr ? shop : gump_cast<ShopGump>(gump);
    }
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->IsSellMode());
    EXPECT_GT(shop->GetListedAmount(0x40002061u), 0);
    shop->AddBuyEntry(ShopGump::StockLayer, 0x40002061u, 2);
    EXPECT_EQ(shop->Bill()->Total(), 2 * 15) << "the prices reached the goods";

    testkit::DemoContainers backpack{
        Backpack, {{.serial = Gold, .graphic = 0x0EED, .amount = 100, .containerSerial = Backpack}}};
    // The serial here is 0x2004, one below the vendor's, so the bill is not answered and the
    // backpack stays as it is.
    EXPECT_TRUE(testkit::DemoVendorSettle({0x3B, 0, 8, 0, 0, 0x20, 0x04, 2}, backpack).empty())
        << "another vendor";
    // Eight bytes of head (id, length, vendor, flag) and seven for one entry (layer 26, serial
    // 0x40002061, amount 2) make the 15 that the length tells.
    const std::vector<std::vector<uint8_t>> done = testkit::DemoVendorSettle(
        {0x3B, 0, 15, 0, 0, 0x20, 0x05, 2, 26, 0x40, 0, 0x20, 0x61, 0, 2}, backpack);
    ASSERT_FALSE(done.empty());
    // Only the last packet is delivered, as that is the one that ends the trade; the check above
    // keeps back() from being called on an empty list.
    DeliverRouted({done.back()});
    EXPECT_TRUE(shop->IsClosed());
}

// A signed bill moves the goods and the gold: bought potions join the backpack's potions and their
// price leaves its coins; what the player cannot pay is refused with the shop kept open; sold
// things leave the backpack and their price comes in coins.
TEST_F(DemoAnswers, ASignedBillMovesTheGoodsAndTheGold) {
    constexpr uint32_t Potion = 0x40001011u, Book = 0x40001013u;
    testkit::DemoContainers backpack{
        Backpack,
        {{.serial = Potion, .graphic = 0x0F0E, .amount = 1, .containerSerial = Backpack, .hue = 0x21},
         {.serial = Book, .graphic = 0x0FF0, .amount = 1, .containerSerial = Backpack},
         {.serial = Gold, .graphic = 0x0EED, .amount = 100, .containerSerial = Backpack}}};
    // Builds a bill of one entry, with the serial and amount split high byte first. The backpack
    // is captured by reference, so each purchase starts from what the one before left.
    const auto buy = [&backpack](uint32_t serial, uint8_t layer, uint16_t amount) {
        return testkit::DemoVendorSettle(
            {0x3B, 0, 15, 0, 0, 0x20, 0x05, 2, layer, static_cast<uint8_t>(serial >> 24),
             static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(serial >> 8),
             static_cast<uint8_t>(serial), static_cast<uint8_t>(amount >> 8), static_cast<uint8_t>(amount)},
            backpack);
    };
    // The last byte of the closing packet tells how the trade went: 0 ends it, 1 leaves the shop
    // open.
    const auto endsWith = [](const std::vector<std::vector<uint8_t>>& told, uint8_t flag) {
        return !told.empty() && told.back()[0] == 0x3B && told.back().back() == flag;
    };

    // Two red potions at 15 each.
    EXPECT_TRUE(endsWith(buy(0x40002061u, 26, 2), 0));
    // 100 coins less 2 * 15.
    EXPECT_EQ(backpack.Gold(), 70u);
    EXPECT_EQ(backpack.Find(Potion)->amount, 3) << "the same potions pile up";
    // The old spellbook is sold once however many the bill asks; 250 is more than 70.
    EXPECT_TRUE(endsWith(buy(0x40002064u, 27, 5), 1)) << "the shop stays for another try";
    // The refusal comes before anything is taken, so the gold is the same as before the bill.
    EXPECT_EQ(backpack.Gold(), 70u);
    // Nothing of the vendor's on the bill.
    EXPECT_TRUE(endsWith(buy(0x40001011u, 26, 1), 0));
    // The serial on this bill is the player's own potion: nothing is bought or charged, yet the
    // trade still ends with 0.
    EXPECT_EQ(backpack.Gold(), 70u);

    // Selling the book (20) and two potions (7 each); the vendor's own goods are not the player's.
    const std::vector<std::vector<uint8_t>> sold =
        testkit::DemoVendorSettle({0x9F, 0,    27, 0,    0,    0x20, 0x05, 0,    3, 0x40, 0,    0x10, 0x13, 0,
                                   1,    0x40, 0,  0x10, 0x11, 0,    2,    0x40, 0, 0x20, 0x61, 0,    1},
                                  backpack);
    // The bill is nine bytes of head and three entries of six (serial and amount), 27 in all. The
    // third entry names the vendor's potion and must earn nothing.
    EXPECT_TRUE(endsWith(sold, 0));
    EXPECT_FALSE(backpack.Find(Book).has_value());
    // One potion at the start, two bought and two sold leave one.
    EXPECT_EQ(backpack.Find(Potion)->amount, 1);
    EXPECT_EQ(backpack.Gold(), 70u + 20u + 14u);
    EXPECT_NE(std::find(sold.begin(), sold.end(), testkit::DeleteObjectPacket(Book)), sold.end())
        << "the client is told the book is gone";

    // A bill that names more entries than it holds reads only those it holds.
    EXPECT_TRUE(endsWith(
        testkit::DemoVendorSettle({0x9F, 0, 15, 0, 0, 0x20, 0x05, 0, 9, 0x40, 0, 0x10, 0x11, 0, 1}, backpack),
        0));
    // The count says 9, but 15 bytes hold the head and a single entry. That entry sells the last
    // potion, so its pile is gone and 7 coins join the 104.
    EXPECT_FALSE(backpack.Find(Potion).has_value());
    EXPECT_EQ(backpack.Gold(), 70u + 20u + 14u + 7u);
}

// The vendor's context menu: Buy opens its goods as using it does; Sell lists what it buys among
// the player's offered things (a potion and a book, not the coins); a signed sale ends the trade.
TEST_F(DemoAnswers, TheVendorsMenuOpensItsShopToBuyAndToSell) {
    DeliverRouted(testkit::DemoVendorArrival(100, 100));
    // The tag is the last byte of the choice, with a zero high byte before it: 1 is Buy, 2 is
    // Sell.
    const auto choice = [](uint16_t tag) {
        return std::vector<uint8_t>{0xBF, 0, 11, 0, 0x15, 0, 0, 0x20, 0x05, 0, static_cast<uint8_t>(tag)};
    };
    // Closed shops are passed over, since the buying window may still be in the list after Close
    // when the selling one is looked for.
    const auto openShop = [] {
        ShopGump* shop = nullptr;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (auto* each = gump_cast<ShopGump>(gump);
                shop == nullptr && each != nullptr && !each->IsClosed()) {
                shop = each;
            }
        }
        return shop;
    };
    EXPECT_TRUE(testkit::DemoVendorAnswer(choice(9)).empty()) << "no such entry";

    DeliverRouted(testkit::DemoVendorAnswer(choice(1)));
    ShopGump* buying = openShop();
    ASSERT_NE(buying, nullptr);
    EXPECT_FALSE(buying->IsSellMode());
    EXPECT_GT(buying->GetListedAmount(0x40002061u), 0);
    buying->Close();

    const std::vector<testkit::ContainedItem> offered{
        {.serial = 0x40001011u, .graphic = 0x0F0E, .amount = 1, .containerSerial = 0x40001002u},
        {.serial = 0x40001013u, .graphic = 0x0FF0, .amount = 1, .containerSerial = 0x40001002u},
        {.serial = 0x40001003u, .graphic = 0x0EED, .amount = 120, .containerSerial = 0x40001002u},
    };
    // The offered things travel with the choice because the vendor picks from them what it will
    // buy.
    DeliverRouted(testkit::DemoVendorAnswer(choice(2), offered));
    ShopGump* selling = openShop();
    ASSERT_NE(selling, nullptr);
    EXPECT_TRUE(selling->IsSellMode());
    ASSERT_EQ(selling->Entries().size(), 2u) << "the vendor buys the potion and the book, not the coins";
    EXPECT_EQ(selling->Entries()[0].serial, 0x40001011u);
    EXPECT_EQ(selling->Entries()[1].serial, 0x40001013u);
    ASSERT_NE(selling->Bill(), nullptr) << "the bill opens with it";
    // The first number is the place in Entries(), not a serial: entry 0 is the potion, and one of
    // it is worth 7.
    selling->AddSellEntry(0, 1);
    EXPECT_EQ(selling->Bill()->Total(), 7) << "the potion's price reached the bill";

    testkit::DemoContainers backpack{Backpack, offered};
    EXPECT_TRUE(testkit::DemoVendorSettle({0x9F, 0, 9, 0, 0, 0x20, 0x04, 0, 0}, backpack).empty())
        << "another vendor";
    const std::vector<std::vector<uint8_t>> sold =
        testkit::DemoVendorSettle({0x9F, 0, 15, 0, 0, 0x20, 0x05, 0, 1, 0x40, 0, 0x10, 0x11, 0, 1}, backpack);
    // The next line reads the last packet but one, so at least two are needed.
    ASSERT_GE(sold.size(), 2u);
    EXPECT_EQ(sold[sold.size() - 2][0], 0x1C) << "the vendor says something";
    DeliverRouted({sold.back()});
    EXPECT_TRUE(selling->IsClosed());
}

TEST_F(DemoAnswers, UsingTheMapOpensItsWorldPictureAndTheServerGrantsEditing) {
    // Written before the map is used, as the land counted below has to come from this picture.
    testkit::WriteDemoWorldPicture(Install());
    DeliverRouted({testkit::DemoMapArrival(100, 100)});
    DynamicObject* map = FindObjectBySerial(testkit::DemoMapSerial);
    ASSERT_TRUE(map != nullptr && map->IsMapItem());

    // The test holds the editing flag and hands it to each answer, so the same request can turn
    // editing on the first time and off the second.
    bool editing = false;
    EXPECT_TRUE(testkit::DemoMapAnswer({0x06, 0x40, 0, 0x20, 0x70}, editing).empty()) << "another item";
    DeliverRouted(testkit::DemoMapAnswer({0x06, 0x40, 0, 0x20, 0x71}, editing));
    // The window just opened is expected at the front of the list.
    auto* course = gump_cast<CourseGump>(GumpList().front);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->MapWidth(), 240);
    // Some land of the islands shows inside the map area.
    const Image16* picture = course->LayerPicture(0);
    // Counts the pixels that differ from the map area's top left corner. A map of one flat colour
    // gives 0, so any count above that shows that something was drawn.
    int land = 0;
    for (int32_t y = CourseGump::MapTop; y < CourseGump::MapTop + 180; ++y) {
        for (int32_t x = CourseGump::MapLeft; x < CourseGump::MapLeft + 240; ++x) {
            land +=
                picture->PixelAt(x, y) != picture->PixelAt(CourseGump::MapLeft, CourseGump::MapTop) ? 1 : 0;
        }
    }
    EXPECT_GT(land, 0);

    // After the map's serial, 0x40002071, comes the action 6, which asks to turn editing on or
    // off; the rest is zero.
    const std::vector<uint8_t> ask{0x56, 0x40, 0, 0x20, 0x71, 6, 0, 0, 0, 0, 0};
    DeliverRouted(testkit::DemoMapAnswer(ask, editing));
    EXPECT_TRUE(course->IsEditing());
    DeliverRouted(testkit::DemoMapAnswer(ask, editing));
    EXPECT_FALSE(course->IsEditing()) << "asking again ends the editing";
}

TEST_F(DemoAnswers, UsingTheBoardShowsTwoThreadsAndTheirBodies) {
    DeliverRouted({testkit::DemoBoardArrival(100, 100)});
    DynamicObject* board = FindObjectBySerial(testkit::DemoBoardSerial);
    // The casts to Container below are unchecked, so the board has to prove here that it is one.
    ASSERT_TRUE(board != nullptr && board->IsContainer());
    EXPECT_TRUE(testkit::DemoBoardAnswer({0x06, 0x40, 0, 0x20, 0x71}).empty()) << "another item";
    DeliverRouted(testkit::DemoBoardAnswer({0x06, 0x40, 0, 0x20, 0x81}));
    auto* window = gump_cast<BulletinBoardGump>(static_cast<Container*>(board)->window.Get());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(static_cast<Container*>(board)->CountChildren(), 3);
    // The client asks for each summary as its message arrives; the server answers each.
    for (uint32_t serial : {0x40002082u, 0x40002083u, 0x40002084u}) {
        std::vector<uint8_t> ask{0x71, 0, 12, 4, 0x40, 0, 0x20, 0x81};
        // Shifts of 24, 16, 8 and 0 put the high byte first, so 0x40002082 goes out as 40 00 20
        // 82.
        for (int shift = 24; shift >= 0; shift -= 8) {
            ask.push_back(static_cast<uint8_t>(serial >> shift));
        }
        DeliverRouted(testkit::DemoBoardAnswer(ask));
    }
    ASSERT_EQ(window->Lines().size(), 3u);
    EXPECT_EQ(window->Lines()[0]->ThreadState(), BulletinLineGump::Collapsed);
    EXPECT_EQ(window->Lines()[1]->ParentSerial(), 0x40002082u);
    EXPECT_FALSE(window->Lines()[1]->IsVisible());
    EXPECT_TRUE(window->Lines()[2]->IsVisible());

    // Action 3 asks for the whole message where 4 asked for its summary, and the answer opens as a
    // window of its own.
    DeliverRouted(testkit::DemoBoardAnswer({0x71, 0, 12, 3, 0x40, 0, 0x20, 0x81, 0x40, 0, 0x20, 0x84}));
    auto* message = gump_cast<BulletinMessageGump>(GumpList().front);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Body().size(), 3u);
    EXPECT_EQ(message->Subject(), u"Lost key");
    EXPECT_TRUE(testkit::DemoBoardAnswer({0x71, 0, 12, 3, 0x40, 0, 0x20, 0x81, 0x40, 0, 0x20, 0x99}).empty())
        << "no such message";
}

} // namespace

namespace {

// An entry holds its text in one of two fields, told apart by its unicode flag. Wide text is
// narrowed so that the tests can compare both kinds with plain strings.
std::vector<std::string> JournalLines() {
    std::vector<std::string> lines;
    for (const JournalEntry& entry : TheJournal().entries) {
        lines.push_back(entry.unicode ? NarrowedText(entry.wideText) : entry.text);
    }
    return lines;
}

// The whole line has to match, with the speaker's name before it, not just a part of it.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(DemoAnswers, SpeechFillsTheJournalAndTheWordNameAsksForThePrompt) {
    InstallChatHooks();
    LoadUnicodeFonts();
    // The speakers are put into the world first, so that the speech delivered below has mobiles to
    // belong to.
    ASSERT_NE(testkit::AddTestMobile(0x20), nullptr);
    ASSERT_NE(testkit::AddTestMobile(testkit::DemoVillagerSerial), nullptr);
    DeliverRouted(testkit::DemoSpeechAnswers(0x20, "Scout", 0, 52, 3, u"hello there"));
    std::vector<std::string> lines = JournalLines();
    EXPECT_TRUE(HasLine(lines, "Scout: hello there"));
    EXPECT_TRUE(HasLine(lines, "The demo world heard you."));
    EXPECT_TRUE(HasLine(lines, "Mira: Mind my dog, traveller!"));
    EXPECT_FALSE(IsPromptPending());

    // Typed with a capital, the word still brings up the prompt.
    DeliverRouted(testkit::DemoSpeechAnswers(0x20, "Scout", 0, 52, 3, u"Name"));
    lines = JournalLines();
    EXPECT_TRUE(HasLine(lines, "What shall the dog be called? Type its name."));
    EXPECT_TRUE(IsPromptPending());

    // The client's own builder writes the reply and the demo server's reader takes it apart, so
    // the two must agree on the layout.
    PacketWriter reply;
    BuildTextPromptReplyPacket(reply, testkit::DemoVillagerSerial, testkit::DemoDogNamePrompt, 1, "Rex");
    const std::span<const uint8_t> bytes = reply.Finish();
    std::vector<uint8_t> wire(bytes.begin(), bytes.end());
    EXPECT_EQ(testkit::DemoPromptReplyName(wire), "Rex");
    // Five bytes are too few to hold a name, and the reader gives an empty one.
    EXPECT_EQ(testkit::DemoPromptReplyName({0x9A, 0, 5, 0, 0}), "");
}

// A staff menu's command travels as speech beginning with "=": the demo world carries it out and
// nobody says it aloud.
TEST_F(DemoAnswers, AStaffCommandIsAnsweredAndNotSpoken) {
    InstallChatHooks();
    LoadUnicodeFonts();
    ASSERT_NE(testkit::AddTestMobile(0x20), nullptr);
    // 32 is 0x20 in decimal, the speaker's own serial, and the answer to following oneself is to
    // stop.
    DeliverRouted(testkit::DemoSpeechAnswers(0x20, "Scout", 0, 52, 3, u"=fl #32"));
    const std::vector<std::string> lines = JournalLines();
    EXPECT_TRUE(HasLine(lines, "You stop following."));
    // Looks inside each line, so the command would also be found behind a speaker's name.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("=fl"), std::string::npos) << line;
    }
    DeliverRouted(testkit::DemoStaffCommandAnswers({0x12, 0, 6, 0xDB, '2', 0}));
    EXPECT_TRUE(HasLine(JournalLines(), "The help call is closed."));
    EXPECT_TRUE(
        testkit::DemoStaffCommandAnswers({0x12, 0, 13, 0x6B, 'v', 'i', 's', 'l', 'i', 's', 't', ' ', '0'})
            .empty())
        << "the visibility command needs no answer";
}

// A skill used from the skills window comes back as a system line naming it, built from the bytes
// the window sends; a skill without a use button is told it cannot be used so, and a number outside
// the table or a text that is no number is not answered.
TEST_F(DemoAnswers, AUsedSkillIsAnsweredWithItsName) {
    InstallChatHooks();
    LoadUnicodeFonts();
    // Sends the text through the client's packet builder, so the cases below differ only in what
    // the player's window would put after the command byte.
    const auto use = [](std::string_view text) {
        PacketWriter packet;
        BuildCommandTextPacket(packet, 0x24, text);
        const std::span<const uint8_t> bytes = packet.Finish();
        return testkit::DemoSkillUseAnswers(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    };
    // The first number is the skill, counted from 0: 0 is Alchemy and 46 Meditation.
    DeliverRouted(use("0 0"));
    EXPECT_TRUE(HasLine(JournalLines(), "You use Alchemy."));
    DeliverRouted(use("46 0"));
    EXPECT_TRUE(HasLine(JournalLines(), "Meditation cannot be used that way."));
    // 54 is outside the table, the second number does not fit 32 bits, and the last two hold no
    // number to read.
    for (const std::string_view text : {"54 0", "99999999999 0", "x 0", ""}) {
        EXPECT_TRUE(use(text).empty()) << text;
    }
    EXPECT_TRUE(testkit::DemoSkillUseAnswers({0x12, 0, 4, 0x24}).empty()) << "no text at all";
    EXPECT_TRUE(testkit::DemoSkillUseAnswers({0x12, 0, 6, 0xDB, '0', 0}).empty()) << "another command";
}

// A tip request names the last tip shown: the next one follows it, the previous one goes before it,
// both going round the demo's tips; the answer opens as a tip whose arrows ask from its number.
TEST_F(DemoAnswers, TipRequestsTurnThroughTheDemoTips) {
    struct Case {
        const char* what;
        std::vector<uint8_t> request;
        // Empty where the request must get no answer.
        std::optional<uint32_t> tip;
    };
    // The request holds the last tip shown in two bytes, high byte first, then 1 for the next tip
    // or 0 for the one before. So {0xA7, 0, 1, 1} asks for what follows tip 1, which is tip 2.
    const Case cases[] = {
        {"the first login asks after tip 0", {0xA7, 0, 0, 1}, 1},
        {"the right arrow", {0xA7, 0, 1, 1}, 2},
        {"the right arrow on the last tip goes round", {0xA7, 0, testkit::DemoTipCount, 1}, 1},
        {"the left arrow", {0xA7, 0, 2, 0}, 1},
        {"the left arrow on the first tip goes round", {0xA7, 0, 1, 0}, testkit::DemoTipCount},
        {"a number the demo never sent starts again", {0xA7, 0x12, 0x34, 1}, 1},
        {"cut short", {0xA7, 0, 1}, std::nullopt},
        {"another packet", {0x9B, 0, 1, 1}, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::optional<std::vector<uint8_t>> answer = testkit::DemoTipAnswer(test.request);
        // Stops the test if only one of the two has a value, so both can be read inside the branch
        // below.
        ASSERT_EQ(answer.has_value(), test.tip.has_value());
        if (answer) {
            // The head takes ten bytes: id 1, length 2, kind 1, tip number 4, text length 2. The
            // tip number therefore starts at byte 4.
            ASSERT_GE(answer->size(), 10u);
            EXPECT_EQ((*answer)[0], 0xA6);
            EXPECT_EQ((*answer)[3], 0) << "a tip, not a notice";
            EXPECT_EQ(ReadWireUInt32(answer->data() + 4), *test.tip);
        }
    }
    DeliverRouted({*testkit::DemoTipAnswer({0xA7, 0, 1, 1})});
    // Showing the tip also records its number among the preferences.
    EXPECT_EQ(ThePreferenceState().lastTip, 2);
    bool tipOpen = false;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        tipOpen = tipOpen || gump_cast<TipsGump>(gump) != nullptr;
    }
    EXPECT_TRUE(tipOpen);
}

// A tip that names the menu bar's "< ? >" button shows the button's word whole on one line of the tip
// window, as the menu bar writes it.
TEST_F(DemoAnswers, TheTipsKeepTheHelpButtonsWordOnOneLine) {
    AsciiFont::LoadAll();
    constexpr std::string_view Word = "< ? >";
    int32_t naming = 0;
    // Each request names the tip before the wanted one, so 0 up to DemoTipCount - 1 brings tips 1
    // to DemoTipCount, each once.
    for (uint32_t tip = 0; tip < testkit::DemoTipCount; ++tip) {
        const std::optional<std::vector<uint8_t>> answer =
            testkit::DemoTipAnswer({0xA7, 0, static_cast<uint8_t>(tip), 1});
        ASSERT_TRUE(answer.has_value());
        // More than the head alone, so there is text to copy from the offset on.
        ASSERT_GT(answer->size(), TipTextOffset);
        const std::string text(answer->begin() + TipTextOffset, answer->end());
        DeliverRouted({*answer});
        const TipsGump* window = gump_cast<TipsGump>(GumpList().front);
        ASSERT_NE(window, nullptr);
        const int32_t width = window->TextArea().Width();
        // Searches on from one past the last find, so a tip that names the button twice has both
        // places checked.
        for (size_t at = text.find(Word); at != std::string::npos; at = text.find(Word, at + 1)) {
            ++naming;
            int32_t x = 0, first = 0, last = 0;
            // Asks on which line the word's first character falls, and then its last, four further
            // on. The word has blanks inside it at which a line could break, and then the two
            // would differ.
            AsciiFont::GetWrappedCharPos(TipsGump::TextFont, static_cast<int32_t>(at), text.c_str(), width,
                                         &x, &first);
            AsciiFont::GetWrappedCharPos(TipsGump::TextFont, static_cast<int32_t>(at + Word.size() - 1),
                                         text.c_str(), width, &x, &last);
            EXPECT_EQ(first, last) << "tip " << tip + 1 << ": " << text;
        }
    }
    // Without this the test would pass even if no tip held the word.
    EXPECT_GT(naming, 0) << "a tip names the button";
    AsciiFont::FreeAll();
}

// The invitation is told in a system line; accepting it lists the party with its members' names, so
// that the greeting on the party line names its sender.
TEST_F(DemoAnswers, AnInvitationIsToldAndTheGreetingAfterAcceptingNamesTheSender) {
    InstallChatHooks();
    LoadUnicodeFonts();
    ASSERT_NE(testkit::AddTestMobile(0x20), nullptr);
    ASSERT_NE(testkit::AddTestMobile(testkit::DemoVillagerSerial), nullptr);
    DeliverRouted(testkit::DemoPartyInvitation(testkit::DemoVillagerSerial));
    EXPECT_TRUE(TheParty().invitationPending);
    EXPECT_TRUE(HasLine(JournalLines(),
                        "Mira invites you to join the party. Type /accept to join or /decline to refuse."));

    // The invitation above was built without a state, so the test records the inviting leader
    // itself before the acceptance is answered.
    testkit::DemoPartyState state;
    state.invitingLeader = testkit::DemoVillagerSerial;
    bool handled = false;
    // The request's action 8 accepts the invitation and is followed by the leader's serial,
    // 0x2003.
    const std::vector<uint8_t> accept{0xBF, 0, 10, 0, 6, 8, 0, 0, 0x20, 0x03};
    DeliverRouted(testkit::AnswerDemoPartyRequest(accept, 0x20, "Scout", state, handled));
    EXPECT_TRUE(handled);
    // The roster has to hold the villager before its name is read.
    ASSERT_NE(PartyRoster::Find(testkit::DemoVillagerSerial), nullptr);
    EXPECT_EQ(PartyRoster::Find(testkit::DemoVillagerSerial)->Name(), "Mira");
    EXPECT_TRUE(HasLine(JournalLines(), "[Mira]: Glad to travel with you!"));
}

} // namespace
