/*
 * Plays both ends of the demo's item properties and context menus in one process, without a
 * socket. Requests built here go straight to the testkit's answer functions, and the packets those
 * return are fed to the client's own handlers through Feed. The tests then look at what the client
 * keeps in process-wide state: the property request queue, the property texts and the open menu's
 * record. That state outlives a single call, so the order of notice, request and answer matters,
 * and the fixture resets it after each test.
 */
#include "core/hook_tables.h"
#include "core/wide_string.h"
#include "handlers/extended_command_handlers.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "resources/account_features.h"
#include "resources/cliloc.h"
#include "resources/unicode_font.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_properties.h"
#include "testkit/demo_vendor.h"
#include "testkit/install_fixture.h"
#include "ui/gump_manager.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_cache.h"
#include "windows/properties/property_list_handlers.h"
#include "windows/server/context_menu.h"
#include "windows/server/context_menu_gump.h"
#include "world/mobile.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Gold = 0x40001003u;
constexpr uint32_t Dog = 0x2001u;

// Writes the packet's whole size, its id and the length field included, high byte first into bytes
// 1 and 2. The caller leaves those two as placeholders, so `bytes` must hold at least three; a
// size above 65535 would lose its upper bits.
std::vector<uint8_t> ClientPacket(std::vector<uint8_t> bytes) {
    const auto length = static_cast<uint16_t>(bytes.size());
    bytes[1] = static_cast<uint8_t>(length >> 8);
    bytes[2] = static_cast<uint8_t>(length);
    return bytes;
}

// Builds the subcommand and serial high byte first behind the 0xBF id, then appends `more`.
// Extended(0x10, Dog) gives the nine bytes BF 00 09 00 10 00 00 20 01; two bytes in `more` make
// the length 00 0B. ClientPacket comes last because the length is known only once `more` is in.
std::vector<uint8_t> Extended(uint16_t subcommand, uint32_t serial, std::vector<uint8_t> more = {}) {
    std::vector<uint8_t> bytes = {0xBF,
                                  0,
                                  0,
                                  static_cast<uint8_t>(subcommand >> 8),
                                  static_cast<uint8_t>(subcommand),
                                  static_cast<uint8_t>(serial >> 24),
                                  static_cast<uint8_t>(serial >> 16),
                                  static_cast<uint8_t>(serial >> 8),
                                  static_cast<uint8_t>(serial)};
    bytes.insert(bytes.end(), more.begin(), more.end());
    return ClientPacket(bytes);
}

class DemoProperties : public InstallFixture {
  protected:
    // The base fixture comes first because it provides the Install() folder, and the files are
    // written before the loaders that read them. Without the cliloc file the titles and menu words
    // compared below could not be looked up.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
        LoadUnicodeFonts();
        ASSERT_TRUE(MegaCliloc::Load("cliloc.enu"));
        CreateMainConnection();
        AccountFeatures::SetCharacterListFlags(0x28);
    }
    // The process state goes before the base fixture takes down the installation it was loaded
    // from.
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
    // A server packet as the client's framing hands it over (header 3: with a length field).
    static PacketStatus Feed(PacketStatus (*handler)(PacketReader&), std::vector<uint8_t> packet,
                             size_t header) {
        // The field is turned in place, in Feed's own copy, so the caller's packet keeps its wire
        // order. A header of 1 means a packet of fixed size, such as the nine-byte revision
        // notice, which has no length field to turn.
        if (header == 3) {
            LengthFieldToHostOrder(packet.data());
        }
        PacketReader reader(packet);
        return handler(reader);
    }
};

TEST_F(DemoProperties, EveryDescribedThingIsAnnouncedAndItsListAnswersTheBatchRequest) {
    const testkit::DemoDescribedPlayer player{0x33, "Scout"};
    const std::vector<std::vector<uint8_t>> notices = testkit::DemoPropertyRevisions(player);
    ASSERT_FALSE(notices.empty());
    for (const std::vector<uint8_t>& notice : notices) {
        ASSERT_EQ(notice.size(), 9u);
        EXPECT_EQ(Feed(HandlePropertyRevisionPacket, notice, 1), PacketStatus::Handled);
    }
    // Equal sizes also show that no serial was announced twice, since the queue is looked up by
    // serial and a repeat would not add to it.
    EXPECT_EQ(ThePropertyRequestQueue().size(), notices.size()) << "each one is asked for";
    EXPECT_EQ(ThePropertyRequestQueue().count(Gold), 1u);
    EXPECT_EQ(ThePropertyRequestQueue().count(player.serial), 1u) << "the player is described too";

    // The batch is a three-byte header and four serials of four bytes, 19 bytes in all: 0x40001003
    // is Gold, then come 0x2005, 0x7777 and the player's 0x33. 0x7777 belongs to nothing in the
    // demo and has to be left out without spoiling the answers for the others.
    const std::vector<std::vector<uint8_t>> lists =
        testkit::DemoPropertyAnswers(ClientPacket({0xD6, 0, 0, 0x40, 0x00, 0x10, 0x03, 0x00, 0x00, 0x20, 0x05,
                                                   0x00, 0x00, 0x77, 0x77, 0x00, 0x00, 0x00, 0x33}),
                                     player);
    ASSERT_EQ(lists.size(), 3u) << "the coins, the vendor and the player; nothing for an unknown serial";
    for (const std::vector<uint8_t>& list : lists) {
        EXPECT_EQ(Feed(HandlePropertyListPacket, list, 3), PacketStatus::Handled);
    }
    WideString title, body;
    BuildPropertyTitleText(Gold, title, false, false);
    BuildPropertyBodyText(Gold, body, false, false);
    EXPECT_EQ(std::u16string(title.c_str()), u"Gold Coins") << "the stack's title without its amount";
    EXPECT_NE(std::u16string(body.c_str()).find(u"Weight: 1 Stone"), std::u16string::npos)
        << "the body's words are capitalised";
    EXPECT_EQ(GetPropertyName(testkit::DemoVendorSerial, false, false), u"Tobin the provisioner");
    EXPECT_EQ(GetPropertyName(player.serial, false, false), u"Scout") << "the player's label names it";
    BuildPropertyBodyText(player.serial, body, false, false);
    EXPECT_EQ(std::u16string(body.c_str()), u"Visitor To The Demo World");
    EXPECT_EQ(ThePropertyRequestQueue().count(Gold), 0u) << "answered";

    // The dog was not in the batch, so its name can come only from this single answer.
    const std::vector<std::vector<uint8_t>> single =
        testkit::DemoPropertyAnswers(Extended(0x10, Dog), player);
    ASSERT_EQ(single.size(), 1u) << "the single request of a server without batches";
    EXPECT_EQ(Feed(HandlePropertyListPacket, single[0], 3), PacketStatus::Handled);
    EXPECT_EQ(GetPropertyName(Dog, false, false), u"a dog");
}

// The backpack's potions pile up: a container's label counts the pile, and a pile whose amount
// changed is told with a new revision, so that the client asks for its list again.
TEST_F(DemoProperties, APileOfPotionsIsTitledWithItsCount) {
    constexpr uint32_t Potions = 0x40001011u;
    const testkit::DemoDescribedPlayer player{0x33, "Scout"};
    uint16_t amount = 1;
    // Holds `amount` by reference, so that setting it to 3 later changes what the demo reports
    // without building a new function. Every other serial reports 0.
    const testkit::DemoAmounts amountOf = [&amount](uint32_t serial) -> uint16_t {
        return serial == Potions ? amount : 0;
    };
    // Reads the title anew at each call, so the same lambda shows it before and after the amount
    // changes. The last argument is true here, unlike in the gold's title, which is wanted without
    // its amount.
    const auto title = [] {
        WideString text;
        BuildPropertyTitleText(Potions, text, false, true);
        return std::u16string(text.c_str());
    };
    // One full round: the revision notices reach the client, then the list is requested and fed to
    // it. The request is built by hand rather than taken from the client's queue.
    const auto tellAndAnswer = [&] {
        for (const std::vector<uint8_t>& notice : testkit::DemoPileRevisions(amountOf)) {
            EXPECT_EQ(Feed(HandlePropertyRevisionPacket, notice, 1), PacketStatus::Handled);
        }
        const std::vector<std::vector<uint8_t>> lists =
            testkit::DemoPropertyAnswers(Extended(0x10, Potions), player, amountOf);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(Feed(HandlePropertyListPacket, lists[0], 3), PacketStatus::Handled);
    };
    tellAndAnswer();
    EXPECT_EQ(title(), u"Healing Potion") << "one potion";

    amount = 3;
    // Emptied so that finding the potions in the queue below can only come from the notices for
    // the new amount, not from something left over from the first round.
    ThePropertyRequestQueue().clear();
    for (const std::vector<uint8_t>& notice : testkit::DemoPileRevisions(amountOf)) {
        EXPECT_EQ(Feed(HandlePropertyRevisionPacket, notice, 1), PacketStatus::Handled);
    }
    EXPECT_EQ(ThePropertyRequestQueue().count(Potions), 1u) << "the new amount is a new revision";
    tellAndAnswer();
    EXPECT_EQ(title(), u"3 Healing Potions") << "the pile counted";
}

TEST_F(DemoProperties, TheDogAndTheVendorOfferMenusAndAnswerAChoice) {
    auto* dog = new Mobile(Dog, 0xD9, 0);
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(testkit::DemoContextMenuAnswers(Extended(0x13, 0x2002)).empty()) << "the horse has no menu";

    // The client is told of the request by hand, because the request packet goes straight to the
    // demo and never passes through client code.
    NoteContextMenuRequest(Dog);
    const std::vector<std::vector<uint8_t>> menu = testkit::DemoContextMenuAnswers(Extended(0x13, Dog));
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(Feed(HandleExtendedPacket, menu[0], 3), PacketStatus::Handled);
    const ContextMenuRecord& record = TheContextMenuRecord();
    ASSERT_EQ(record.entries.size(), 2u);
    WideString first;
    GetCliloc(first, record.entries[0].textId, 1);
    EXPECT_EQ(std::u16string(first.c_str()), u"Follow");
    EXPECT_TRUE(IsContextMenuOpen());

    // The choice sends back the entry's tag, not its position in the list. The tag takes two
    // bytes; the high one is fixed at 0, so this works for tags up to 255.
    const std::vector<std::vector<uint8_t>> answer = testkit::DemoContextMenuAnswers(
        Extended(0x15, Dog, {0, static_cast<uint8_t>(record.entries[1].tag)}));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][0], 0xAE) << "a system line says what the dog does";
    EXPECT_TRUE(testkit::DemoContextMenuAnswers(Extended(0x15, Dog, {0, 9})).empty()) << "no such entry";

    const std::vector<std::vector<uint8_t>> vendor =
        testkit::DemoContextMenuAnswers(Extended(0x13, testkit::DemoVendorSerial));
    ASSERT_EQ(vendor.size(), 1u);
    // This menu is checked in its raw bytes and not fed to the client, whose record still holds
    // the dog's menu.
    EXPECT_EQ(vendor[0][11], 2) << "two entries";
}

TEST_F(DemoProperties, TheDogsMenuTellsItToFollowOrToStay) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        std::optional<testkit::DemoDogOrder> order;
    };
    // An order needs three things to agree: the choice subcommand 0x15, the dog's serial and a tag
    // its menu has. The vendor's case has the right tag but the wrong serial; the last packet ends
    // after the serial, at nine bytes, so there is no tag to read.
    const Case cases[] = {
        {"Follow", Extended(0x15, Dog, {0, 1}), testkit::DemoDogOrder::Follow},
        {"Stay", Extended(0x15, Dog, {0, 2}), testkit::DemoDogOrder::Stay},
        {"an entry the dog's menu lacks", Extended(0x15, Dog, {0, 9}), std::nullopt},
        {"the vendor's Buy, which has the same tag as Follow",
         Extended(0x15, testkit::DemoVendorSerial, {0, 1}), std::nullopt},
        {"a menu request", Extended(0x13, Dog), std::nullopt},
        {"a choice cut short", Extended(0x15, Dog), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testkit::DemoDogOrderOf(c.packet), c.order);
    }
}

// The menu is drawn on the demo's frame art: its margins show the frame through the mesh, not
// nothing, and its words stay white on it.
TEST_F(DemoProperties, TheMenuShowsItsFrameBehindItsWords) {
    new Mobile(testkit::DemoVendorSerial, 0x190, 0);
    NoteContextMenuRequest(testkit::DemoVendorSerial);
    const std::vector<std::vector<uint8_t>> menu =
        testkit::DemoContextMenuAnswers(Extended(0x13, testkit::DemoVendorSerial));
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(Feed(HandleExtendedPacket, menu[0], 3), PacketStatus::Handled);
    const ContextMenuGump* window = TheContextMenuRecord().window.Get();
    ASSERT_NE(window, nullptr);
    const Image16* picture = window->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    int frame = 0, mesh = 0, white = 0;
    for (int32_t y = 0; y < picture->height; ++y) {
        for (int32_t x = 0; x < picture->width; ++x) {
            const uint16_t pixel = picture->PixelAt(x, y);
            // The mesh leaves out pixels where both x and y are odd: (1, 1) and (3, 1) are holes,
            // (1, 2) is not. That is a quarter of a picture with even sides.
            const bool meshHole = x % 2 == 1 && y % 2 == 1;
            mesh += meshHole && pixel == 0 ? 1 : 0;
            frame += !meshHole && pixel != 0 && pixel != 0xFFFF ? 1 : 0;
            // White is counted at hole positions too, since the words may cross them, and is kept
            // out of the frame's count.
            white += pixel == 0xFFFF ? 1 : 0;
        }
    }
    const int32_t shown = picture->width * picture->height;
    // Of 100 by 60 pixels, 1500 would be holes and at most 4500 frame, so asking for more than
    // 3000 leaves room for the words.
    EXPECT_GT(frame, shown / 2) << "the frame fills the window between its holes";
    EXPECT_GT(mesh, 0) << "the frame is cut to a mesh";
    EXPECT_GT(white, 0) << "the words are written";
}

} // namespace
