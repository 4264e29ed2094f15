/*
 * Checks outgoing packets byte by byte: a builder writes into a PacketWriter, Built turns the
 * result into hex in wire order, and the table test compares that with hand-written hex. The
 * fixture resets the process state around its tests and pins the local address and session seed,
 * since both end up inside packets. Further tests cover what happens around the bytes: senders
 * that queue nothing on a connection not yet ready, writers too small for their packet, builders
 * that refuse until a setting is on, and texts too long for their field. Tests that inspect the
 * send queue must create the main connection first.
 */
#include "core/hook_tables.h"
#include "net/builders/action_builders.h"
#include "net/builders/extended_builders.h"
#include "net/builders/login_builders.h"
#include "net/builders/text_builders.h"
#include "net/builders/trade_builders.h"
#include "net/config_file_sync.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/packet_length_table.h"
#include "net/socket.h"
#include "net/wire_order.h"
#include "testkit/hex_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

using testkit::Hex;

// Two hex digits stand for one byte, so Zeros(5) gives ten '0' characters.
std::string Zeros(size_t bytes) {
    return std::string(bytes * 2, '0');
}

// A fixed text of width bytes as hex: the text, then zeros.
std::string Text(const std::string& text, size_t width) {
    // The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
    // count. Text("Rex", 30) is 3 bytes of text and 27 zero bytes.
    return Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size()) + Zeros(width - text.size());
}

// The built packet as it goes on the wire: length field big-endian.
std::string Built(const std::function<void(PacketWriter&)>& build) {
    PacketWriter writer;
    build(writer);
    const std::span<const uint8_t> finished = writer.Finish();
    // Copied because the finished view is read-only and the length field is about to be swapped in
    // place.
    std::vector<uint8_t> packet(finished.begin(), finished.end());
    if (packet.empty()) {
        // A failed writer finishes empty. The word can't match any expected hex, so the failure
        // shows up in the comparison, and packet[0] below is never read from an empty vector.
        return "failed";
    }
    // Only packets of variable length carry a length field after the id. In a fixed-length packet
    // the same two bytes are payload, and swapping them would corrupt it.
    if (IsVariableLengthId(packet[0])) {
        LengthFieldToWireOrder(packet.data());
    }
    return Hex(packet.data(), packet.size());
}

// One row of the table: a label for failure messages, the call that writes the packet, and the
// expected hex, which may hold spaces and capitals because the loop normalises it.
struct BuilderCase {
    const char* name;
    std::function<void(PacketWriter&)> build;
    std::string expected;
};

// Stands in for the machine's real address so the expected bytes are the same everywhere; it shows
// up as c0a80102 in the create, play and delete character packets.
uint32_t FixedLocalAddress() {
    return 0xC0A80102u;
}

// Gives each test a known process state, address and seed, and clears them afterwards so that
// nothing reaches the next test.
class Builders : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset goes first so that it can't undo the two settings below.
        ResetProcessState();
        SetLocalAddressSource(FixedLocalAddress);
        // The game login packet writes this seed straight after its id, giving 9101020304.
        TheNetworkState().SessionSeed = 0x01020304u;
    }
    void TearDown() override { ResetProcessState(); }
};

// Compares exact bytes, so a change in field order, width, byte order or padding in a listed
// builder fails its row.
TEST_F(Builders, EveryBuilderWritesItsBytes) {
    const ClientBlock block = MakeClientBlock(0x0013, true, 0x00000102u, 7);
    // The block is 30 bytes: 5 + 2 + 2 + 1 + 4 + 1 + 15. Byte order is mixed: 0x0013 goes out low
    // byte first as 1300, while 0x00000102 goes out high byte first.
    const std::string blockHex = Zeros(5) + "1300" + Zeros(2) + "01" + "00000102" + "07" + Zeros(15);
    CharacterCreation choices;
    choices.strength = 60;
    choices.dexterity = 10;
    choices.intelligence = 10;
    // Each pair is written as two single bytes, id then value: {1, 50} becomes 0132, {2, 30}
    // becomes 021e and {3, 20} becomes 0314.
    choices.skills = {{{1, 50}, {2, 30}, {3, 20}}};
    choices.skinColour = 0x3EA;
    choices.hairStyle = 0x203B;
    choices.hairColour = 0x44E;
    choices.facialHairStyle = 0x2040;
    choices.facialHairColour = 0x44F;
    choices.serverIndex = 2;
    choices.startingLocation = 3;
    choices.slot = 1;
    choices.shirtColour = 0x100;
    choices.pantsColour = 0x200;
    CharacterCreation skirt = choices;
    // With this flag the byte after the client block becomes 01 and the facial hair style 2040 is
    // written as 0000. The facial hair colour 044f is still sent.
    skirt.skirtBody = true;

    // The empty second line pins an edge case that differs by packet: the book page writes it as a
    // lone NUL, the bulletin post as a zero length byte with no NUL after it.
    const std::u16string_view lines[] = {u"Hi", u""};
    // An entry takes 7 bytes, 1a 40000010 0003, so the buy packet is 3 + 4 + 1 + 7 = 15 bytes, or
    // 000f in its length field.
    const BoughtItem bought[] = {{0x1A, 0x40000010u, 3}};
    // Entries take 6 bytes each and follow a two-byte count, so two of them give 3 + 4 + 2 + 12 =
    // 21 bytes, or 0015.
    const SoldItem sold[] = {{0x40000011u, 2}, {0x40000012u, 1}};
    const std::array<uint8_t, MapBlockSize> mapBlock{};
    // Number, Text and MapPoint take 5, 7 and 6 bytes, each starting with its kind. The text
    // carries a character count and no NUL. Kind 9 is unknown to the builder and adds nothing, so
    // the packet is 3 + 4 + 2 + 18 + 1 = 28 bytes, or 001c.
    const EncodedArgument arguments[] = {
        {EncodedArgument::Number, 5, {}, 0, 0, 0},
        {EncodedArgument::Text, 0, u"ab", 0, 0, 0},
        {EncodedArgument::MapPoint, 0, {}, 0x100, 0x200, 5},
        {9, 0, {}, 0, 0, 0},
    };

    // Text fields follow different rules, so copy a row with care. Lengths in 0xAC, 0xD4 and 0x71
    // count the NUL ("ab" gives 0003). The 0xC2 text is UTF-16 low byte first without a NUL, while
    // 0xD7 writes high byte first. Map plot coordinates go out shifted, 124 and 131 both becoming
    // 0064, which is 24 and 31 less.
    const BuilderCase cases[] = {
        {"0x80 login", [](PacketWriter& p) { BuildLoginPacket(p, "acct", "pw", 9); },
         "80" + Text("acct", 30) + Text("pw", 30) + "09"},
        {"0xA0 select server", [](PacketWriter& p) { BuildSelectServerPacket(p, 0x0102); }, "a00102"},
        {"0x91 game login", [](PacketWriter& p) { BuildGameLoginPacket(p, "acct", "pw"); },
         "9101020304" + Text("acct", 30) + Text("pw", 30)},
        {"0x00 create character",
         [&](PacketWriter& p) { BuildCreateCharacterPacket(p, "Hero", block, choices); },
         "00ededededffffffff00" + Text("Hero", 30) + blockHex + "00" + "3c0a0a" +
             "013202"
             "1e"
             "0314" +
             "03ea203b044e2040044f" + "0203" + "00000001" + "c0a80102" + "01000200"},
        {"0x00 skirt body has no facial hair",
         [&](PacketWriter& p) { BuildCreateCharacterPacket(p, "Hero", block, skirt); },
         "00ededededffffffff00" + Text("Hero", 30) + blockHex + "01" + "3c0a0a" +
             "013202"
             "1e"
             "0314" +
             "03ea203b044e0000044f" + "0203" + "00000001" + "c0a80102" + "01000200"},
        {"0x5D play character", [&](PacketWriter& p) { BuildPlayCharacterPacket(p, "Hero", block, 2); },
         "5dedededed" + Text("Hero", 30) + blockHex + "00000002" + "c0a80102"},
        {"0x83 delete character", [](PacketWriter& p) { BuildDeleteCharacterPacket(p, "", 4); },
         "83" + Zeros(30) + "00000004" + "c0a80102"},
        {"0x01 disconnect notice", [](PacketWriter& p) { BuildDisconnectNoticePacket(p); }, "01ffffffff"},
        {"0x02 move", [](PacketWriter& p) { BuildMoveRequestPacket(p, 0x82, 7, 0xA1B2C3D4u); },
         "02820 7a1b2c3d4"},
        {"0x22 resync", [](PacketWriter& p) { BuildResyncRequestPacket(p); }, "220000"},
        {"0x06 use", [](PacketWriter& p) { BuildUseObjectPacket(p, 0x40000001u); }, "0640000001"},
        {"0x09 look", [](PacketWriter& p) { BuildLookAtPacket(p, 0x00000002u); }, "0900000002"},
        {"0x05 attack", [](PacketWriter& p) { BuildAttackRequestPacket(p, 0x00000003u); }, "0500000003"},
        {"0x07 lift", [](PacketWriter& p) { BuildLiftItemPacket(p, 0x40000001u, 10); }, "0740000001000a"},
        {"0x08 drop",
         [](PacketWriter& p) { BuildDropItemPacket(p, 0x40000001u, 0x10, 0x20, 0xFB, 0xFFFFFFFFu); },
         "08400000010010 0020fbffffffff"},
        {"0x13 equip", [](PacketWriter& p) { BuildEquipRequestPacket(p, 0x40000001u, 5, 0x00000009u); },
         "13400000010500000009"},
        {"0x2C resurrection", [](PacketWriter& p) { BuildResurrectionChoicePacket(p, 2); }, "2c02"},
        {"0x34 status", [](PacketWriter& p) { BuildStatusRequestPacket(p, 5, 0x00000001u); },
         "34ededeDed0500000001"},
        {"0x72 war mode",
         [](PacketWriter& p) {
             // The three braced bytes follow the first argument unchanged; the nonzero middle one
             // shows that their order is kept.
             BuildWarModePacket(p, 1, {0, 0x32, 0});
         },
         "7201003200"},
        {"0x73 ping", [](PacketWriter& p) { BuildPingPacket(p, 0); }, "7300"},
        {"0x75 rename", [](PacketWriter& p) { BuildRenamePacket(p, 0x00000004u, "Rex"); },
         "7500000004" + Text("Rex", 30)},
        {"0x98 name request", [](PacketWriter& p) { BuildNameRequestPacket(p, 0x00000005u); },
         "98000700000005"},
        {"0xC8 update range", [](PacketWriter& p) { BuildUpdateRangePacket(p, 18); }, "c812"},
        {"0xC5 map block", [&](PacketWriter& p) { BuildMapBlockReportPacket(p, 0x00010203u, mapBlock); },
         "c5000102030000" + Zeros(196)},
        {"0x3A skill lock", [](PacketWriter& p) { BuildSkillLockPacket(p, 0x002E, 2); }, "3a0006002e02"},
        {"0x12 command text", [](PacketWriter& p) { BuildCommandTextPacket(p, 0x24, "hi"); },
         "120007246869"
         "00"},
        {"0x9A prompt reply", [](PacketWriter& p) { BuildTextPromptReplyPacket(p, 1, 2, 1, "ok"); },
         "9a0012000000010000000200000001"
         "6f6b00"},
        {"0xC2 unicode prompt reply",
         [](PacketWriter& p) { BuildUnicodePromptReplyPacket(p, 1, 2, 1, "ENU", u"ab"); },
         "c20017000000010000000200000001"
         "454e5500"
         "61006200"},
        {"0x7D menu reply", [](PacketWriter& p) { BuildMenuReplyPacket(p, 1, 2, 3, 4, 5); },
         "7d000000010002000300040005"},
        {"0x95 hue reply", [](PacketWriter& p) { BuildHueReplyPacket(p, 1, 0x0FAB, 0x0021); },
         "95000000010fab0021"},
        {"0xAC gump text reply", [](PacketWriter& p) { BuildGumpTextReplyPacket(p, 1, 2, 3, "ab"); },
         "ac000f"
         "00000001"
         "0002"
         "03"
         "0003"
         "616200"},
        {"0x9B help request", [](PacketWriter& p) { BuildHelpRequestPacket(p, 1, "help"); },
         "9b01" + Text("help", 256)},
        {"0x9B help request cut",
         [](PacketWriter& p) { BuildHelpRequestPacket(p, 2, std::string(300, 'x')); },
         "9b02" + Text(std::string(256, 'x'), 256)},
        {"0xA7 tip request", [](PacketWriter& p) { BuildTipRequestPacket(p, 0x0010, 1); }, "a7001001"},
        {"0xB6 object help", [](PacketWriter& p) { BuildObjectHelpRequestPacket(p, 0x40000001u, 0); },
         "b6400000010065 6e75"},
        {"0x6C target reply",
         [](PacketWriter& p) { BuildTargetReplyPacket(p, 1, 0xAABBCCDDu, 0, 0x40000001u, 1, 2, 3, 4); },
         "6c01aabbccdd00400000010001000200030004"},
        {"0x3B buy", [&](PacketWriter& p) { BuildBuyItemsPacket(p, 0x00000009u, 2, bought); },
         "3b000f"
         "00000009"
         "02"
         "1a400000100003"},
        {"0x9F sell", [&](PacketWriter& p) { BuildSellItemsPacket(p, 0x00000009u, sold); },
         "9f0015"
         "00000009"
         "0002"
         "400000110002"
         "400000120001"},
        {"0x6F trade action", [](PacketWriter& p) { BuildTradeActionPacket(p, 2, 0x40000001u, 1); },
         "6f0011"
         "02"
         "40000001"
         "00000001"
         "00000000"
         "00"},
        {"0x93 book header", [](PacketWriter& p) { BuildBookHeaderPacket(p, 0x40000001u, "T", "A"); },
         "934000000100000000" + Text("T", 60) + Text("A", 30)},
        {"0xD4 book header",
         [](PacketWriter& p) { BuildBookHeaderPacketVariable(p, 0x40000001u, "T", "Au"); },
         "d40014"
         "40000001"
         "00000000"
         "0002"
         "5400"
         "0003"
         "417500"},
        {"0x66 page request", [](PacketWriter& p) { BuildBookPageRequestPacket(p, 0x40000001u, 3); },
         "66000d"
         "40000001"
         "0001"
         "0003"
         "ffff"},
        {"0x66 pages", [&](PacketWriter& p) { BuildBookPagesPacket(p, 0x40000001u, 3, lines); },
         "660011"
         "40000001"
         "0001"
         "0003"
         "0002"
         "486900"
         "00"},
        {"0x66 page without lines", [](PacketWriter& p) { BuildBookPagesPacket(p, 0x40000001u, 3, {}); },
         "66000d"
         "40000001"
         "0001"
         "0003"
         "0000"},
        {"0x66 without a book", [](PacketWriter& p) { BuildBookPagesPacket(p, std::nullopt, 3, {}); },
         "660003"},
        {"0x71 bulletin request",
         [](PacketWriter& p) { BuildBulletinRequestPacket(p, 3, 0x40000001u, 0x40000002u); },
         "71000c"
         "03"
         "40000001"
         "40000002"},
        {"0x71 bulletin post",
         [&](PacketWriter& p) { BuildBulletinPostPacket(p, 5, 0x40000001u, 0, u"Yo", lines); },
         "710016"
         "05"
         "40000001"
         "00000000"
         "03596f00"
         "02"
         "03486900"
         "00"},
        {"0x56 map plot", [](PacketWriter& p) { BuildMapPlotPacket(p, 0x40000001u, 1, 2, 124, 131); },
         "5640000001"
         "0102"
         "0064"
         "0064"},
        {"0xD7 encoded command",
         [&](PacketWriter& p) { BuildEncodedCommandPacket(p, 0x00000001u, 25, arguments); },
         "d7001c"
         "00000001"
         "0019"
         "0000000005"
         "0200020061 0062"
         "030100020005"
         "07"},
        {"0xD7 without arguments", [](PacketWriter& p) { BuildEncodedCommandPacket(p, 1, 40, {}); },
         "d7000a"
         "00000001"
         "0028"
         "07"},
    };
    for (const BuilderCase& c : cases) {
        std::string expected;
        for (const char ch : c.expected) {
            if (ch != ' ') {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // char values.
                expected += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
        }
        std::string built = Built(c.build);
        EXPECT_EQ(built, expected) << c.name;
        // The id is taken from the expected hex, not the built one, so it stays readable even when
        // the build returned "failed".
        const uint8_t id = static_cast<uint8_t>(std::stoi(expected.substr(0, 2), nullptr, 16));
        if (!IsVariableLengthId(id)) {
            // Checks the row against the length table as well, so a builder and its hex can't
            // agree on a size the table contradicts. Variable-length packets are left out because
            // their length field is already part of the compared hex.
            EXPECT_EQ(built.size() / 2, TableLengthOf(id)) << c.name;
        }
    }
}

// Creating the connection isn't enough for these senders: the first two calls leave the queue
// empty, and the two made after stream mode is switched on add 5 bytes each.
TEST_F(Builders, ExtendedSendersQueueOnlyWhileConnected) {
    CreateMainConnection();
    SendExtendedCommand07(1);
    SendExtendedCommand0C(0x00000005u);
    EXPECT_EQ(TheMainConnection()->SendCount(), 0u);
    TheMainConnection()->SetStreamMode(true); // queued bytes stay plain
    SendWrestlingDisarm();
    SendWrestlingStun();
    // Fatal on mismatch, because the next check reads 10 bytes from the send buffer.
    ASSERT_EQ(TheMainConnection()->SendCount(), 10u);
    // Read straight from the queue without Built, so this also shows that sending puts the length
    // in wire order: bf, length 0005, then 0009 or 000a.
    EXPECT_EQ(Hex(TheMainConnection()->SendBuffer(), 10), "bf00050009"
                                                          "bf0005000a");
}

// Each builder gets a writer too small for its packet, once owning exactly that many bytes (so that
// the address sanitizer would catch a stray write) and once borrowing the front of a larger array.
TEST_F(Builders, ABuilderThatOverrunsASmallBufferFailsAndNothingIsQueued) {
    // A fill value for the bytes behind the borrowed span; a builder writing past its end would
    // change it.
    constexpr uint8_t Untouched = 0xCC;
    const std::u16string_view lines[] = {u"first line", u"second line"};
    const EncodedArgument arguments[] = {{EncodedArgument::Number, 5, {}, 0, 0, 0},
                                         {EncodedArgument::Text, 0, u"text", 0, 0, 0}};
    const BoughtItem bought[] = {{1, 2, 3}, {4, 5, 6}};
    // Each capacity is below the size of its packet. A drop takes 1 + 4 + 2 + 2 + 1 + 4 = 14 bytes
    // and gets 8, so it fails partway through its fields rather than at the start.
    const struct {
        const char* name;
        size_t capacity;
        std::function<void(PacketWriter&)> build;
    } cases[] = {
        {"0x08 drop, 14 bytes in 8", 8, [](PacketWriter& p) { BuildDropItemPacket(p, 1, 2, 3, 4, 5); }},
        {"0x9B help request, 258 bytes in 32", 32,
         [](PacketWriter& p) { BuildHelpRequestPacket(p, 1, "help"); }},
        {"0x12 command text in 8", 8,
         [](PacketWriter& p) { BuildCommandTextPacket(p, 0x24, "a longer text"); }},
        {"0x71 bulletin post in 16", 16,
         [&](PacketWriter& p) { BuildBulletinPostPacket(p, 5, 1, 0, u"Subject", lines); }},
        {"0x3B buy in 12", 12, [&](PacketWriter& p) { BuildBuyItemsPacket(p, 9, 2, bought); }},
        {"0xD7 encoded command in 12", 12,
         [&](PacketWriter& p) { BuildEncodedCommandPacket(p, 1, 25, arguments); }},
    };
    CreateMainConnection();
    for (const auto& c : cases) {
        PacketWriter owned(c.capacity);
        c.build(owned);
        EXPECT_TRUE(owned.IsFailed()) << c.name;
        // A failed writer's position must stay within its capacity, so it never claims bytes it
        // could not hold.
        EXPECT_LE(owned.Position(), c.capacity) << c.name;
        SendPacket(owned);
        // The count is checked after each case on one shared connection, so a partial packet from
        // any of them would show here.
        EXPECT_EQ(TheMainConnection()->SendCount(), 0u) << c.name;

        // The 64 extra bytes belong to the vector, so an overrun of up to that size lands in
        // memory the test can inspect.
        std::vector<uint8_t> bytes(c.capacity + 64, Untouched);
        PacketWriter borrowed{std::span(bytes).first(c.capacity)};
        c.build(borrowed);
        EXPECT_TRUE(borrowed.Finish().empty()) << c.name;
        // Only the tail is compared: the first capacity bytes may hold whatever was written before
        // the failure.
        EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(c.capacity), bytes.end(),
                                [](uint8_t byte) { return byte == Untouched; }))
            << c.name;
    }
    // The same connection takes a packet that fits.
    PacketWriter fits(14);
    // The packet fills its 14 bytes exactly, which shows that reaching the end of the buffer is
    // not a failure, only passing it is.
    BuildDropItemPacket(fits, 1, 2, 3, 4, 5);
    SendPacket(fits);
    EXPECT_EQ(TheMainConnection()->SendCount(), 14u);
}

// Both builders report through their return value whether they wrote anything, and they depend on
// a setting held outside the writer.
TEST_F(Builders, LogoutAndConfigPacketsNeedServerStoredFiles) {
    PacketWriter packet(16);
    EXPECT_FALSE(BuildLogoutRequestPacket(packet));
    const uint8_t data[2] = {1, 2};
    EXPECT_FALSE(BuildConfigFilePacket(packet, 3, data));
    // Refusing leaves the writer untouched, without even the id, so a caller can go on using it.
    EXPECT_EQ(packet.Position(), 0u);

    ConfigFileSync::SetUsesServerFiles(true);
    EXPECT_EQ(Built([](PacketWriter& p) { BuildLogoutRequestPacket(p); }), "d101");
    // The length 0006 covers the id, the length field itself, the byte 03 and the two data bytes.
    EXPECT_EQ(Built([&](PacketWriter& p) { BuildConfigFilePacket(p, 3, data); }), "d00006030102");
    // Puts the static setting back. The checks above are non-fatal, so this runs even when one of
    // them fails.
    ConfigFileSync::Reset();
}

} // namespace

namespace {

// Uses no fixture, since the packet needs neither the seed, the local address nor a connection.
TEST(BulletinPost, LongTextsAreCutAtACharacterBoundaryToFitTheirLengthByte) {
    // 200 two-byte characters: 400 bytes of UTF-8, cut to 127 characters (254 bytes).
    const std::u16string subject(200, u'\u00E9');
    PacketWriter writer;
    BuildBulletinPostPacket(writer, 5, 1, 0, subject, {});
    const std::span<const uint8_t> packet = writer.Finish();
    // Guards the indexing below, which reaches as far as packet[267].
    ASSERT_GT(packet.size(), 12u + 255);
    // The subject's length byte sits at 12, after the id (1), length field (2), action (1) and two
    // serials (4 + 4). It counts the NUL: 254 + 1 = 255, the most a byte can hold.
    const uint8_t length = packet[12];
    EXPECT_EQ(length, 255);
    EXPECT_EQ(packet[12 + 254], 0xA9); // the last byte of a whole character
    EXPECT_EQ(packet[12 + 255], 0);    // its NUL
    // The last byte is the line count, zero here, for a total of 12 + 1 + 255 + 1 = 269. The
    // length is read from the finished packet as the writer left it, without the swap to wire
    // order.
    EXPECT_EQ(PacketGetLength(packet), 12u + 1 + 255 + 1);
}

TEST(CommandText, ATextLongerThanAPacketIsCut) {
    // 70000 is more than a two-byte length field can express, so the builder has to shorten the
    // text instead of letting the length wrap.
    const std::string text(70000, 'x');
    PacketWriter writer;
    BuildCommandTextPacket(writer, 0x24, text);
    const std::span<const uint8_t> packet = writer.Finish();
    // Fatal on mismatch, since the last check indexes the final byte. It also shows that a writer
    // made without a size can hold a packet of the maximum length.
    ASSERT_EQ(packet.size(), MaxPacketLength);
    EXPECT_EQ(PacketGetLength(packet), MaxPacketLength);
    // The cut leaves room for the terminator, so a shortened text still ends in a NUL.
    EXPECT_EQ(packet[MaxPacketLength - 1], 0);
}

} // namespace
