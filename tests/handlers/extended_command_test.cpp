/*
 * Sends 0xBF packets with their sub-commands through the dispatcher of a main or background
 * session, or straight to HandleExtendedPacket when the answered status matters. The effects are
 * read from process-wide state: the player, the party roster, the facets, the open windows and the
 * packets queued on the main connection. The fixture sets up one main session and its player;
 * tests add mobiles, houses or a second session as they need them. The Party tests at the end also
 * call the sending functions and compare the queued bytes.
 */
#include "core/little_endian.h"
#include "core/wide_text.h"
#include "handlers/extended_command_handlers.h"
#include "handlers/mobile_handlers.h"
#include "house/house_design_display.h"
#include "house/house_designer_gump.h"
#include "messenger/messenger_windows.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "resources/cliloc.h"
#include "resources/installed_facets.h"
#include "resources/map_diff_indexes.h"
#include "resources/unicode_font.h"
#include "testkit/cliloc_writer.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/file_bytes.h"
#include "testkit/test_mobiles.h"
#include "testkit/world_packets.h"
#include "tests/handlers/login_fixture.h"
#include "ui/html_view.h"
#include "ui/text_list_panel.h"
#include "windows/books/spell_table.h"
#include "windows/books/weapon_abilities.h"
#include "windows/character/status_gump.h"
#include "windows/desktop/window_openers.h"
#include "windows/help/help_pages.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/object_info_label.h"
#include "windows/properties/property_cache.h"
#include "windows/social/party_gump.h"
#include "windows/social/party_handlers.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/party_roster.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/static_object.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace logintest;
using testkit::ExtendedPacket;
using testkit::ServerPayload;

constexpr uint32_t PlayerSerial = 0x1001;
constexpr uint32_t FriendSerial = 0x2001;
constexpr uint32_t OtherSerial = 0x2002;
// No test gives this serial a mobile, so it stands for a party member out of sight or for a
// stranger.
constexpr uint32_t AwaySerial = 0x2003;
constexpr uint16_t DemoWall = 0x0006;

Bytes Fields(const ServerPayload& payload) {
    return payload.Bytes();
}

// Holds the main session and the ways in: ToMain for what a packet does, Handle for the status it
// answers, and Sent for what went back to the server.
class ExtendedCommand : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        main = &AddSession("Shard", false);
        ThePlayerSession().PlayerSerial = PlayerSerial;
        // Set before the player is created, together with the session's player serial.
        TerrainCentre() = {100, 100, 0};
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        // Setting up the session and player may itself record calls, which must not count for the
        // test.
        StubCalls().clear();
    }

    // Through the main connection's dispatcher, as framing hands it over.
    void ToMain(const Bytes& packet) {
        // Recorded calls are those of the latest packet. The queue that Sent reads is not cleared,
        // so tests that care take its size beforehand.
        StubCalls().clear();
        Deliver(*TheMainConnection(), packet);
    }

    // Straight to the handler, for the status it answers.
    static PacketStatus Handle(Bytes packet) {
        // Turns the length field round in place. The packet is therefore taken by value: the
        // caller's copy stays in wire order and can be delivered again.
        LengthFieldToHostOrder(packet.data());
        PacketReader reader(packet);
        return HandleExtendedPacket(reader);
    }

    // Reads the queue without emptying it, so the result grows during a test and holds the packets
    // in the order they were queued.
    std::vector<Bytes> Sent() const { return QueuedPackets(*main->connection); }

    ShardSession* main = nullptr;
};

TEST_F(ExtendedCommand, SubcommandsReachTheirServicesOrAreIgnored) {
    struct Case {
        const char* edge;
        Bytes packet;
        std::vector<std::string> calls;
        bool designerWindowOpen = false;
    };
    // The order matters. Type 4 opens the designer window, the type 5 case after it needs that
    // window to close, and the later cases expect it to stay shut. A packet goes in twice, once
    // through the dispatcher and once straight to the handler, and the window must be in the same
    // state after both.
    const std::vector<Case> cases = {
        {"0x14 menu for an object never asked about", ExtendedPacket(0x14, {0, 1, 0, 0, 0x20, 0x01, 0}), {}},
        {"0x22 damage", ExtendedPacket(0x22, {1, 0, 0, 0x20, 0x01, 0}), {}},
        {"0x20 type 4 begins designing",
         ExtendedPacket(0x20, Fields(ServerPayload().U32(0x4000AAAA).U8(4).U16(0).U16(0).U16(0).U8(0))),
         {},
         true},
        {"0x20 type 5 ends designing: the window closes and tells the server",
         ExtendedPacket(0x20, Fields(ServerPayload().U32(0x4000AAAA).U8(5).U16(0).U16(0).U16(0).U8(0))),
         {}},
        {"0x20 type 1 for a house not known",
         ExtendedPacket(0x20, Fields(ServerPayload().U32(7).U8(1).U16(0x64).U16(0xFFFE).U16(3).U8(0xFB))),
         {}},
        {"0x20 type 2 for a house not known",
         ExtendedPacket(0x20, Fields(ServerPayload().U32(7).U8(2).U16(0x64).U16(1).U16(2).U8(0))),
         {}},
        {"0x20 type 6 does nothing",
         ExtendedPacket(0x20, Fields(ServerPayload().U32(7).U8(6).U16(0x64).U16(1).U16(2).U8(0))),
         {}},
        {"0x05 is not acted on", ExtendedPacket(0x05, {1, 2, 3}), {}},
        {"0x27 above the last acted on", ExtendedPacket(0x27, {1}), {}},
    };
    for (const Case& c : cases) {
        ToMain(c.packet);
        EXPECT_EQ(StubCalls(), c.calls) << c.edge;
        EXPECT_EQ(TheHouseDesignerGump() != nullptr, c.designerWindowOpen) << c.edge;
        EXPECT_EQ(Handle(c.packet), PacketStatus::Handled) << c.edge;
        EXPECT_EQ(TheHouseDesignerGump() != nullptr, c.designerWindowOpen) << c.edge << ", twice";
    }
    // The closing window told the server it left design mode, once: a second begin only put a new
    // window in the old one's place.
    const std::vector<Bytes> exitCommand{{0xD7, 0x00, 0x0A, 0x00, 0x00, 0x10, 0x01, 0x00, 0x0C, 0x07}};
    // The bytes are a length of 10, the player's serial 0x1001 (not the house's), command 0x0C and
    // a closing 7. The second type 5 found no window and so sent nothing more.
    EXPECT_EQ(Sent(), exitCommand);
}

TEST_F(ExtendedCommand, SpellHelpAndAbilitySubcommandsReachTheGameWindows) {
    ResetSpellState();
    // The spell number takes two bytes, 5 here, and the last byte switches its icon flag on.
    ToMain(ExtendedPacket(0x25, {0, 5, 1}));
    EXPECT_TRUE(GetSpellIconFlag(5));
    // A leading 1 names a topic, which is kept until the help window can show it; a leading 2
    // drops the waiting topic.
    ToMain(ExtendedPacket(0x17, {1, 0, 0, 0, 9, 0}));
    EXPECT_TRUE(Help::IsHelpWaiting()) << "a topic waits while the help window is closed";
    ToMain(ExtendedPacket(0x17, {2}));
    EXPECT_FALSE(Help::IsHelpWaiting());
    WeaponAbility::Select(3);
    ASSERT_EQ(WeaponAbility::SelectedAbility(), 3);
    // Counted after Select, so that a packet sent by the selection itself would not be mistaken
    // for one caused by the server's clearing.
    const size_t sentBefore = Sent().size();
    ToMain(ExtendedPacket(0x21, {}));
    EXPECT_EQ(WeaponAbility::SelectedAbility(), 0);
    EXPECT_EQ(Handle(ExtendedPacket(0x1B, {0, 1})), PacketStatus::Malformed) << "cut short";
    EXPECT_EQ(Handle(ExtendedPacket(0x1B, {0, 1, 0x40, 0, 0, 9, 0x0E, 0xFA, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0})),
              PacketStatus::Handled)
        << "a book nobody knows";
    EXPECT_EQ(Sent().size(), sentBefore) << "the server's clearing sends nothing back";
    // Help and spell state belong to the process and not to the fixture, so the test puts them
    // back itself.
    Help::Reset();
    ResetSpellState();
}

TEST_F(ExtendedCommand, FastWalkKeysGoToThePlayerOrToABackgroundSession) {
    // The packet brings six keys but the player has five slots: 0x101 to 0x105 are kept and 0x106
    // is read and dropped.
    ServerPayload six;
    for (uint32_t key = 1; key <= 6; ++key) {
        six.U32(0x100 + key);
    }
    ToMain(ExtendedPacket(0x01, six.Bytes()));
    EXPECT_EQ(ThePlayer()->fastWalkKeys, (std::array<uint32_t, 5>{0x101, 0x102, 0x103, 0x104, 0x105}));

    // One more key when every slot is full is dropped; after one is used it fills the free slot.
    ToMain(ExtendedPacket(0x02, Fields(ServerPayload().U32(0x999))));
    EXPECT_EQ(ThePlayer()->fastWalkKeys[4], 0x105u);
    // Using a key empties slot 0 and does not move the others up, which is why the next single key
    // lands at index 0 and not at the end.
    ThePlayer()->PopFastWalkKey();
    ToMain(ExtendedPacket(0x02, Fields(ServerPayload().U32(0x999))));
    EXPECT_EQ(ThePlayer()->fastWalkKeys[0], 0x999u);

    ShardSession& background = AddSession("Other", true);
    Deliver(*background.connection, ExtendedPacket(0x01, six.Bytes()));
    // A background session has no player object and keeps its keys as 20 raw bytes, five
    // little-endian numbers, so the fifth starts at offset 16. The main player's keys must not
    // change with them.
    EXPECT_EQ(ReadU32Le(background.playerState.data()), 0x101u);
    EXPECT_EQ(ReadU32Le(background.playerState.data() + 16), 0x105u);
    EXPECT_EQ(ThePlayer()->fastWalkKeys[0], 0x999u);
    // A background session ignores a single key.
    background.playerState = {};
    Deliver(*background.connection, ExtendedPacket(0x02, Fields(ServerPayload().U32(0x777))));
    EXPECT_EQ(background.playerState, (std::array<uint8_t, 20>{}));
}

TEST_F(ExtendedCommand, FacetOfTheMainSessionBecomesCurrentABackgroundOneKeepsItsOwn) {
    ToMain(testkit::FacetPacket(2));
    EXPECT_EQ(TheInstalledFacets().CurrentFacet, 2);
    // The facet of a background session is kept with that session. The current facet stays at 2,
    // because the world on screen belongs to the main session.
    ShardSession& background = AddSession("Other", true);
    Deliver(*background.connection, testkit::FacetPacket(3));
    EXPECT_EQ(background.facet, 3);
    EXPECT_EQ(TheInstalledFacets().CurrentFacet, 2);
}

TEST_F(ExtendedCommand, HelpMailOpensPrefilledAndItsHeaderFieldsLoseLineBreaksQuotesAndBrackets) {
    ServerPayload fields;
    // A line break in a mail header would start another header, as the Bcc here tries to do. The
    // fields have fixed widths: three of 32 bytes and then the body of 128. The third is the
    // subject, and it loses its quotes.
    fields.Text("help@x.test>\r\nBcc: all@x.test", 32).Text("\"Staff\" <a>", 32).Text("Re: 'your' page", 32);
    fields.Text("Line one\r\nLine two", 128);
    ToMain(ExtendedPacket(0x03, fields.Bytes()));
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->Title(), u"Help Email");
    ASSERT_NE(compose->subjectView, nullptr);
    EXPECT_EQ(compose->subjectView->Text(), u"Re: your page");
    ASSERT_NE(compose->bodyView, nullptr);
    // The body keeps its line breaks, since it does not end up in a header.
    EXPECT_EQ(compose->bodyView->Text(), u"Line one\r\nLine two");
    // Nothing goes out until the player sends it.
    EXPECT_TRUE(StubCalls().empty());
    compose->Close();
}

TEST_F(ExtendedCommand, PropertyRevisionOrObjectInformationByTheAccountFlag) {
    Mobile* mobile = testkit::AddTestMobile(FriendSerial);
    ASSERT_NE(mobile, nullptr);
    testkit::WriteDemoArtAndText(Install().string());
    OpenTable();
    LoadUnicodeFonts();
    MegaCliloc::AddRecords(testkit::EncodeCliloc(
        {{1020000, "Ring"}, {1020001, "Cloak"}, {1037009, "by"}, {1038000, "unknown"}, {1060000, "Luck"}}));
    // Closed windows can stay in the list until FlushClosedGumps, so the search skips them. It
    // answers null when the mobile has no open label.
    const auto label = [&]() -> const ObjectInfoBarkGump* {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (gump->Is(ObjectInfoBarkGump::kKind) && !gump->IsClosed() && gump->OwnerObject() == mobile) {
                return gump_cast<ObjectInfoBarkGump>(gump);
            }
        }
        return nullptr;
    };
    // Set to true as a marker: the object information form leaves it alone, while the property
    // revision form at the end of the test turns it off. This shows which of the two meanings of
    // 0x10 was taken.
    ThePlayState().PropertyBatchRequests = true;
    ServerPayload information;
    // After the serial comes the text id of the name. The value 0xFFFFFFFD introduces the
    // crafter's name with its length in two bytes; other ids are followed by a two-byte number.
    information.U32(FriendSerial).U32(1020000).U32(0xFFFFFFFDu).U16(3).U8('B').U8('o').U8('b');
    information.U32(1060000).U16(25).U32(0xFFFFFFFCu);
    ToMain(ExtendedPacket(0x10, information.Bytes()));
    ASSERT_NE(label(), nullptr);
    // The list also held Luck 25, but an unidentified object shows "unknown" in place of its
    // properties.
    EXPECT_EQ(label()->NameLine(), u"Ring");
    EXPECT_EQ(label()->DetailLine(), u"by Bob [unknown]") << "0xFFFFFFFC ends the list unidentified";
    EXPECT_TRUE(ThePlayState().PropertyBatchRequests);

    ServerPayload ended;
    // The same form ended by 0xFFFFFFFF: the object counts as identified, so Luck is shown with
    // its number 7.
    ended.U32(FriendSerial).U32(1020001).U32(1060000).U16(7).U32(0xFFFFFFFFu);
    ToMain(ExtendedPacket(0x10, ended.Bytes()));
    FlushClosedGumps();
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->NameLine(), u"Cloak");
    EXPECT_EQ(label()->DetailLine(), u"[Luck: 7]");
    const Gump* front = GumpList().front;
    ToMain(ExtendedPacket(0x10, Fields(ServerPayload().U32(0x7777).U32(1).U32(0xFFFFFFFFu))));
    EXPECT_EQ(GumpList().front, front) << "no object, no label";
    ResetUnicodeFonts();

    // With this account flag the same sub-command means a serial and a property revision. The
    // cache is emptied next, so revision 9 is not known and the object goes into the request
    // queue.
    AccountFeatures::SetCharacterListFlags(0x20);
    ResetPropertyCache();
    ToMain(ExtendedPacket(0x10, Fields(ServerPayload().U32(FriendSerial).U32(9))));
    EXPECT_EQ(ThePropertyRequestQueue().count(FriendSerial), 1u);
    ResetPropertyCache();
    EXPECT_FALSE(ThePlayState().PropertyBatchRequests);
}

TEST_F(ExtendedCommand, CloseWindowsOfAKindBySerial) {
    Mobile* friendly = testkit::AddTestMobile(FriendSerial);
    Mobile* other = testkit::AddTestMobile(OtherSerial);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(other, nullptr);
    // Opens three windows: two with different mobiles and one without an object, which has no
    // serial to match.
    const auto openStatus = [&] {
        (new StatusGump(friendly, true))->Link(nullptr);
        (new StatusGump(other, true))->Link(nullptr);
        (new StatusGump(nullptr, true))->Link(nullptr);
    };
    // Counts what is in the window list without asking whether it is closed, so a lower number
    // means that the windows have really left the list.
    const auto statusWindows = [] {
        int count = 0;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            count += gump->Is(StatusGump::kKind) ? 1 : 0;
        }
        return count;
    };
    openStatus();
    ToMain(ExtendedPacket(0x16, Fields(ServerPayload().U32(13).U32(0))));
    EXPECT_EQ(statusWindows(), 3) << "kind 13 closes nothing";
    ToMain(ExtendedPacket(0x16, Fields(ServerPayload().U32(1).U32(0))));
    EXPECT_EQ(statusWindows(), 3) << "paperdolls only";
    ToMain(ExtendedPacket(0x16, Fields(ServerPayload().U32(2).U32(OtherSerial))));
    EXPECT_EQ(statusWindows(), 2) << "only the window of that serial; one without an object never matches";
    ToMain(ExtendedPacket(0x16, Fields(ServerPayload().U32(2).U32(0))));
    EXPECT_EQ(statusWindows(), 0) << "serial 0 closes every status window";
}

TEST_F(ExtendedCommand, ExtendedMobileFlagsSetTheFlagAndTheStatLocksWhenNoneIsThree) {
    Mobile* mobile = testkit::AddTestMobile(FriendSerial);
    ASSERT_NE(mobile, nullptr);
    auto* window = new StatusGump(mobile, true);
    window->Link(nullptr);
    // Reads the three locks from the window, since that is where the packet's values must arrive.
    const auto locks = [window] {
        return std::array<int32_t, 3>{window->LockState(0), window->LockState(1), window->LockState(2)};
    };
    // The last byte packs three locks of two bits, the first one highest: 0x18 is 01 10 00, which
    // gives 1, 2 and 0.
    ToMain(ExtendedPacket(0x19, Fields(ServerPayload().U8(2).U32(FriendSerial).U8(1).U8(0x18))));
    EXPECT_TRUE(mobile->dead);
    EXPECT_EQ(locks(), (std::array<int32_t, 3>{1, 2, 0}));
    // 0x3C is 11 11 00, so two locks would be 3 and none of the three is taken. The dead flag in
    // the same packet still changes. Version 4 carries two more bytes after the locks.
    ToMain(ExtendedPacket(0x19, Fields(ServerPayload().U8(4).U32(FriendSerial).U8(0).U8(0x3C).U8(9).U8(9))));
    EXPECT_FALSE(mobile->dead);
    EXPECT_EQ(locks(), (std::array<int32_t, 3>{1, 2, 0})) << "a lock state of 3 keeps the window's locks";
    // Version 1 ends after the flag and has no locks. The serial names no mobile, so nothing
    // changes.
    ToMain(ExtendedPacket(0x19, Fields(ServerPayload().U8(1).U32(0x7777).U8(1))));
    EXPECT_EQ(locks(), (std::array<int32_t, 3>{1, 2, 0}));
    EXPECT_TRUE(StubCalls().empty());
}

TEST_F(ExtendedCommand, HouseRevisionWithoutACachedDesignAsksForIt) {
    // The serial has no object in the world and no cached design. The answer is sub-command 0x1E
    // with the same serial; the revision 5 is not sent back.
    ToMain(ExtendedPacket(0x1D, Fields(ServerPayload().U32(0x40001234).U32(5))));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xBF, 0, 9, 0, 0x1E, 0x40, 0x00, 0x12, 0x34}));
}

TEST_F(ExtendedCommand, DifferenceCountsBoundWhatTheDifferenceListsMayName) {
    // Each list names blocks 10 and 11; the counts say how many records of it count.
    for (int facet = 0; facet < 5; ++facet) {
        // A list file is a row of little-endian block numbers. The position in it is the record
        // number, so block 10 is record 0 and block 11 is record 1.
        Bytes list;
        for (const uint32_t block : {10u, 11u}) {
            for (int shift = 0; shift < 32; shift += 8) {
                list.push_back(static_cast<uint8_t>(block >> shift));
            }
        }
        testkit::WriteBytes(Install() / ("stadifl" + std::to_string(facet) + ".mul"), list);
        testkit::WriteBytes(Install() / ("mapdifl" + std::to_string(facet) + ".mul"), list);
    }
    // Seven pairs: facets 0-4 are stored, the last two pairs are read and dropped.
    ServerPayload seven;
    seven.U32(7);
    for (uint32_t facet = 0; facet < 7; ++facet) {
        // A pair is the statics count and then the map count. Facet 0 gets 0 and 2, so none of its
        // statics records count but both map records do. Facets 1 and 4 get 1 and 1, so block 10
        // is found as record 0 and block 11 is not.
        seven.U32(facet % 3).U32(2 - facet % 3);
    }
    ToMain(ExtendedPacket(0x18, seven.Bytes()));
    EXPECT_EQ(GetStaticsDiffRecord(10, 0), -1);
    EXPECT_EQ(GetMapDiffRecord(11, 0), 1);
    EXPECT_EQ(GetStaticsDiffRecord(10, 1), 0);
    EXPECT_EQ(GetStaticsDiffRecord(11, 1), -1);
    EXPECT_EQ(GetStaticsDiffRecord(11, 4), -1);
    EXPECT_EQ(GetStaticsDiffRecord(10, 4), 0);

    // The older form has no facet count and holds two pairs, for facets 0 and 1. Facet 0 changes
    // to 2 statics and 0 map records, facet 1 to 0 and 1, so new counts replace the earlier ones
    // and can also lower them.
    ToMain(ExtendedPacket(0x11, Fields(ServerPayload().U32(2).U32(0).U32(0).U32(1))));
    EXPECT_EQ(GetStaticsDiffRecord(11, 0), 1);
    EXPECT_EQ(GetStaticsDiffRecord(10, 1), -1);
    EXPECT_EQ(GetMapDiffRecord(10, 0), -1);
    EXPECT_EQ(GetMapDiffRecord(10, 1), 0);
    for (int32_t facet = 0; facet < DiffFacetCount; ++facet) {
        // The counts outlive the test, so they go back to zero, and the reload lets the indexes
        // follow them.
        SetDiffRecordCounts(facet, 0, 0);
    }
    LoadMapDiffIndexes();
}

TEST_F(ExtendedCommand, HouseCustomisationTakesComponentsOutAndPutsThemInAtTheirOffsets) {
    ObjectDescription house;
    house.serial = 0x40000500;
    house.graphic = 0x0EED;
    house.x = 102;
    house.y = 103;
    UpdateWorldObject(house);
    DynamicObject* object = FindObjectBySerial(house.serial);
    ASSERT_NE(object, nullptr);
    // The house gets its component list by hand, so the test controls exactly which pieces exist
    // and where they stand.
    object->multiComponents = std::make_unique<MultiComponentList>(0);
    StaticObject* kept = NewStaticObject(DemoWall);
    object->multiComponents->Append(kept, 0, 0, 0);
    object->multiComponents->Append(NewStaticObject(DemoWall), -1, 2, 5);

    // Type 3 removes what stands at the given offsets. They are signed: 0xFFFF is -1, so -1, 2, 5
    // meets the second piece and leaves the one at 0, 0, 0. The graphic is 0 although that piece
    // is a wall, so the offsets decide.
    ToMain(ExtendedPacket(0x20,
                          Fields(ServerPayload().U32(house.serial).U8(3).U16(0).U16(0xFFFF).U16(2).U8(5))));
    ASSERT_EQ(object->multiComponents->Nodes().size(), 1u);
    EXPECT_EQ(object->multiComponents->Nodes().front().component.Get(), kept);
    // World positions are the house's position plus the offset, so the piece at offset 0, 0 stands
    // at 102, 103.
    EXPECT_EQ(kept->x, 102);
    EXPECT_EQ(kept->y, 103);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_TRUE(TheHouseDesignDisplay().floorMarkers.empty()) << "no marker for a house not designed";

    // Type 1 adds a piece at offsets that may lie west or below the house.
    ToMain(ExtendedPacket(
        0x20, Fields(ServerPayload().U32(house.serial).U8(1).U16(0x64).U16(0xFFFE).U16(3).U8(0xFB))));
    ASSERT_EQ(object->multiComponents->Nodes().size(), 2u);
    const MultiComponentList::Node& added = object->multiComponents->Nodes().back();
    EXPECT_EQ(added.component.Get()->graphic, 0x64);
    // 0xFFFE is read as -2 and the height 0xFB as -5. The piece therefore stands at x = 102 - 2 =
    // 100.
    EXPECT_EQ(added.x, -2);
    EXPECT_EQ(added.y, 3);
    EXPECT_EQ(added.z, -5);
    EXPECT_EQ(added.component.Get()->x, 100);

    // An object without components is left alone.
    ASSERT_NE(testkit::AddTestMobile(FriendSerial), nullptr);
    ToMain(ExtendedPacket(0x20, Fields(ServerPayload().U32(FriendSerial).U8(3).U16(0).U16(0).U16(0).U8(0))));
    EXPECT_TRUE(StubCalls().empty());
}

TEST_F(ExtendedCommand, FastMovementFlagOfThePlayer) {
    ToMain(ExtendedPacket(0x26, {1}));
    EXPECT_TRUE(ThePlayer()->FastMovementFlag);
    ToMain(ExtendedPacket(0x26, {0}));
    EXPECT_FALSE(ThePlayer()->FastMovementFlag);
}

TEST_F(ExtendedCommand, HostilePacketsAreRefusedWithoutEffect) {
    // Sets up state that a half-applied packet would disturb: a living mobile, a party of two and
    // known fast-walk keys. The serials in the cases name this mobile where a handler could
    // otherwise stop at an unknown object.
    Mobile* mobile = testkit::AddTestMobile(FriendSerial);
    ASSERT_NE(mobile, nullptr);
    ToMain(testkit::PartyMemberListPacket({PlayerSerial, FriendSerial}));
    // A copy, so that the comparisons below are made with the roster as it was and not with the
    // live one.
    const PartyState before = TheParty();
    const std::array<uint32_t, 5> keys = ThePlayer()->fastWalkKeys;

    // All eleven serials are really there, so it is the count that is refused and not a shortage
    // of bytes. The removal below is built the same way.
    ServerPayload elevenMembers;
    elevenMembers.U8(1).U8(11);
    for (uint32_t i = 0; i < 11; ++i) {
        elevenMembers.U32(0x3000 + i);
    }
    ServerPayload elevenRemaining;
    elevenRemaining.U8(2).U8(11).U32(FriendSerial);
    for (uint32_t i = 0; i < 11; ++i) {
        elevenRemaining.U32(0x3000 + i);
    }
    // The text has whole characters but stops without the NUL that has to end it.
    ServerPayload unending;
    unending.U8(4).U32(FriendSerial).U16('h').U16('i');
    struct Case {
        const char* edge;
        Bytes packet;
    };
    // Most cases stop just short of a field: 20 bytes are five fast-walk keys of six, the help
    // body has 100 of its 128 bytes, and the two-facet counts have three numbers of four. Others
    // claim too much: a facet count of 0xFFFFFFFF would wrap if it were multiplied by the size of
    // a pair in 32 bits.
    const std::vector<Case> cases = {
        {"no sub-command", testkit::MakeServerPacket(0xBF, {0})},
        {"party without a command", ExtendedPacket(0x06, {})},
        {"party list of eleven", ExtendedPacket(0x06, elevenMembers.Bytes())},
        {"party list of 255 with two serials",
         ExtendedPacket(0x06, Fields(ServerPayload().U8(1).U8(255).U32(1).U32(2)))},
        {"party list of three with two serials",
         ExtendedPacket(0x06, Fields(ServerPayload().U8(1).U8(3).U32(1).U32(2)))},
        {"party removal leaving eleven", ExtendedPacket(0x06, elevenRemaining.Bytes())},
        {"party removal cut in the removed serial", ExtendedPacket(0x06, {2, 0, 0, 0})},
        {"party line without its NUL", ExtendedPacket(0x06, unending.Bytes())},
        {"party line cut inside a character",
         ExtendedPacket(0x06, Fields(ServerPayload().U8(4).U32(FriendSerial).U8('h')))},
        {"party invitation cut", ExtendedPacket(0x06, {7, 0, 0})},
        {"facet 5", testkit::FacetPacket(5)},
        {"facet 255", testkit::FacetPacket(255)},
        {"facet missing", ExtendedPacket(0x08, {})},
        {"fast-walk keys five of six", ExtendedPacket(0x01, Bytes(20, 1))},
        {"difference counts of 2^32-1 facets",
         ExtendedPacket(0x18, Fields(ServerPayload().U32(0xFFFFFFFFu).U32(1).U32(1)))},
        {"difference counts two facets, one pair",
         ExtendedPacket(0x18, Fields(ServerPayload().U32(2).U32(1).U32(1)))},
        {"two-facet counts cut", ExtendedPacket(0x11, Fields(ServerPayload().U32(1).U32(1).U32(1)))},
        {"crafter name longer than the packet",
         ExtendedPacket(0x10,
                        Fields(ServerPayload().U32(FriendSerial).U32(1).U32(0xFFFFFFFDu).U16(200).U8('B')))},
        {"object information cut inside a value",
         ExtendedPacket(0x10, Fields(ServerPayload().U32(FriendSerial).U32(1).U32(1060000).U8(1)))},
        {"mobile flags version 2 without the locks",
         ExtendedPacket(0x19, Fields(ServerPayload().U8(2).U32(FriendSerial).U8(1)))},
        {"mobile flags version 4 without its last byte",
         ExtendedPacket(0x19, Fields(ServerPayload().U8(4).U32(FriendSerial).U8(1).U8(0).U8(0)))},
        {"house customisation cut", ExtendedPacket(0x20, Fields(ServerPayload().U32(7).U8(1).U16(1)))},
        {"house revision cut", ExtendedPacket(0x1D, Fields(ServerPayload().U32(7)))},
        {"help mail with a short body", ExtendedPacket(0x03, Bytes(96 + 100, 'a'))},
        {"close windows cut", ExtendedPacket(0x16, Fields(ServerPayload().U32(2)))},
        {"fast movement missing", ExtendedPacket(0x26, {})},
    };
    for (const Case& c : cases) {
        StubCalls().clear();
        // Goes straight to the handler, because the dispatcher path does not give the status back.
        EXPECT_EQ(Handle(c.packet), PacketStatus::Malformed) << c.edge;
        EXPECT_EQ(TheParty().members[0].serial, before.members[0].serial) << c.edge;
        EXPECT_EQ(TheParty().members[1].serial, before.members[1].serial) << c.edge;
        EXPECT_EQ(TheParty().members[2].serial, 0u) << c.edge;
        EXPECT_EQ(TheParty().leaderFlag, before.leaderFlag) << c.edge;
        EXPECT_FALSE(TheParty().invitationPending) << c.edge;
        EXPECT_EQ(TheInstalledFacets().CurrentFacet, 0) << c.edge;
        EXPECT_EQ(ThePlayer()->fastWalkKeys, keys) << c.edge;
        // The cut mobile flag packets already hold a dead flag of 1, so a mobile still alive shows
        // that a packet is read to its end before any of it is applied.
        EXPECT_FALSE(mobile->dead) << c.edge;
        EXPECT_TRUE(StubCalls().empty()) << c.edge;
    }
    // Only the two status requests of the party list went out.
    EXPECT_EQ(Sent().size(), 2u);
}

// Adds nothing to the fixture; it groups the party tests under a name of their own.
class Party : public ExtendedCommand {};

TEST_F(Party, MemberListFillsTheRosterNamesAbsentMembersAndAsksForEveryStatus) {
    Mobile* friendly = testkit::AddTestMobile(FriendSerial);
    // The window opens for a player who does not lead, so it starts without kick buttons and the
    // later list has something to add.
    TheParty().leaderFlag = 0;
    OpenPartyGump();
    PartyGump* window = PartyGump::Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->KickButton(0), nullptr);
    auto* bar = new StatusGump(friendly, true);
    bar->Link(nullptr);
    // A bar opened outside a party takes the first slot from PartySlots on. The slots below that
    // are for party members.
    ASSERT_EQ(StatusBarSlots::Table()[StatusBarSlots::PartySlots], FriendSerial);
    // Opening the windows may already have queued packets, so the requests are counted from here.
    const size_t before = Sent().size();
    ToMain(testkit::PartyMemberListPacket({PlayerSerial, FriendSerial, AwaySerial}));
    const PartyState& party = TheParty();
    EXPECT_EQ(party.members[0].serial, PlayerSerial);
    EXPECT_EQ(party.members[1].serial, FriendSerial);
    EXPECT_EQ(party.members[2].serial, AwaySerial);
    EXPECT_EQ(party.members[3].serial, 0u);
    // A member with a mobile nearby gets no placeholder, even while its name is still empty. A
    // member without one is marked as not online.
    EXPECT_EQ(party.members[1].Name(), "");
    EXPECT_EQ(party.members[2].Name(), "<Not Online>");
    // The first serial in the list is the leader, so the flag depends on whether the player comes
    // first. The next list puts the friend first and clears it.
    EXPECT_EQ(party.leaderFlag, 1);
    EXPECT_TRUE(bar->IsPartyBar());
    EXPECT_EQ(StatusBarSlots::Table()[0], FriendSerial) << "the open bar moves to a party slot";
    EXPECT_EQ(StatusBarSlots::Table()[StatusBarSlots::PartySlots], 0u);
    EXPECT_NE(window->KickButton(9), nullptr) << "the open party window gets the leader's buttons";
    EXPECT_NE(window->AddMemberButton(), nullptr);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), before + 3u);
    // Requests go out in list order, one per member and the player included, so the third asks for
    // the absent member. It ends in type 4 and that serial.
    EXPECT_EQ(sent[before + 2], (Bytes{0x34, 0xED, 0xED, 0xED, 0xED, 4, 0, 0, 0x20, 0x03}));

    ToMain(testkit::PartyMemberListPacket({FriendSerial, PlayerSerial}));
    EXPECT_EQ(TheParty().leaderFlag, 0);
    EXPECT_EQ(TheParty().members[2].serial, 0u) << "the roster is cleared first";
    EXPECT_EQ(window->KickButton(0), nullptr);
    EXPECT_EQ(window->AddMemberButton(), nullptr);

    // An empty list means no party: the player counts as leading again.
    ToMain(testkit::PartyMemberListPacket({}));
    EXPECT_EQ(TheParty().leaderFlag, 1);
    EXPECT_NE(window->KickButton(0), nullptr);
    // The empty list cleared the roster, so the friend has to be a member again before the status
    // packet can give it a name.
    ToMain(testkit::PartyMemberListPacket({FriendSerial, PlayerSerial}));

    // The status packet names a member.
    ToMain(testkit::StatusPacket({.serial = FriendSerial, .name = "Ailis", .hits = 5, .maxHits = 9}));
    EXPECT_EQ(TheParty().members[0].Name(), "Ailis");
}

TEST_F(Party, RemovalOfAMemberRefillsTheRosterRemovalOfTheLeaderEndsTheParty) {
    ToMain(testkit::PartyMemberListPacket({FriendSerial, PlayerSerial, OtherSerial}));
    // The player's mobile already exists and is used as it is; for another serial a mobile is
    // added first.
    const auto barOf = [](uint32_t serial) {
        auto* bar =
            new StatusGump(serial == PlayerSerial ? ThePlayer() : testkit::AddTestMobile(serial), true);
        bar->Link(nullptr);
        // A weak reference, because closing may destroy the window. The checks accept both a
        // window that is gone and one that is closed but not yet removed.
        return Weak<Gump>(bar);
    };
    const Weak<Gump> otherBar = barOf(OtherSerial);
    const Weak<Gump> playerBar = barOf(PlayerSerial);
    StubCalls().clear();
    // The packet names the removed member and then those who remain, and the roster is filled
    // again from that rest.
    ToMain(testkit::PartyMemberRemovedPacket(OtherSerial, {FriendSerial, PlayerSerial}));
    EXPECT_EQ(TheParty().members[0].serial, FriendSerial);
    EXPECT_EQ(TheParty().members[1].serial, PlayerSerial);
    EXPECT_EQ(TheParty().members[2].serial, 0u);
    EXPECT_EQ(TheParty().leaderFlag, 0);
    EXPECT_TRUE(otherBar.Get() == nullptr || otherBar.Get()->IsClosed()) << "the removed member's bar closes";
    EXPECT_TRUE(StubCalls().empty());

    // The friend led this party. Although the packet still lists the player as remaining, the
    // roster ends up empty, the leader flag goes back to 1 as after an empty list, and the
    // player's party bar closes.
    ToMain(testkit::PartyMemberRemovedPacket(FriendSerial, {PlayerSerial}));
    EXPECT_EQ(TheParty().members[0].serial, 0u);
    EXPECT_EQ(TheParty().members[1].serial, 0u);
    EXPECT_EQ(TheParty().leaderFlag, 1);
    EXPECT_TRUE(playerBar.Get() == nullptr || playerBar.Get()->IsClosed());
    EXPECT_TRUE(StubCalls().empty());
}

TEST_F(Party, LinesOfMembersAreShownWithTheirNameOthersAreNot) {
    ToMain(testkit::PartyMemberListPacket({PlayerSerial, FriendSerial}));
    // The friend has no mobile in this test and no status packet arrives, so the name has to be
    // set by hand.
    PartyRoster::SetName(FriendSerial, "Ailis");
    OpenPartyChat();
    PartyChatGump* chat = OpenedPartyChat();
    ASSERT_NE(chat, nullptr);
    struct Case {
        const char* edge;
        Bytes packet;
        std::string shown;
    };
    const std::u16string longText(2100, u'x');
    // An empty expected text means that no line may appear. This cannot be confused with an empty
    // message, which still shows the sender's name. The stranger is not in the roster, so the line
    // is dropped whatever it says.
    const std::vector<Case> cases = {
        {"public line", testkit::PartyMessagePacket(4, FriendSerial, u"hello"), "[Ailis]: hello"},
        {"private line", testkit::PartyMessagePacket(3, FriendSerial, u"psst"), "[Ailis]: psst"},
        {"line to members", testkit::PartyMessagePacket(5, FriendSerial, u""), "[Ailis]: "},
        {"2100 characters keep 2048", testkit::PartyMessagePacket(4, FriendSerial, longText),
         "[Ailis]: " + std::string(2048, 'x')},
        {"a stranger's line", testkit::PartyMessagePacket(4, AwaySerial, u"I lead you"), ""},
    };
    for (const Case& c : cases) {
        // The list keeps the lines of earlier cases, so growth is measured from here, and the
        // newest line is the last one.
        const int32_t lines = chat->List()->LineCount();
        ToMain(c.packet);
        if (c.shown.empty()) {
            EXPECT_EQ(chat->List()->LineCount(), lines) << c.edge;
            continue;
        }
        ASSERT_EQ(chat->List()->LineCount(), lines + 1) << c.edge;
        EXPECT_EQ(NarrowedText(chat->List()->Lines().back().text), c.shown) << c.edge;
    }
}

TEST_F(Party, InvitationIsAnsweredWithTheLeadersSerialAndAcceptingSendsTheLootFlag) {
    ToMain(testkit::PartyInvitationPacket(FriendSerial));
    EXPECT_TRUE(TheParty().invitationPending);
    EXPECT_EQ(TheParty().invitingLeader, FriendSerial);
    // Set to 1 so that the loot packet sent along with the acceptance carries a value that can be
    // told from an unset flag.
    TheParty().lootFlag = 1;
    SendPartyAcceptInvitation();
    SendPartyDeclineInvitation();
    const std::vector<Bytes> sent = Sent();
    // Accepting queues two packets, command 8 with the leader's serial and command 6 with the loot
    // flag; declining queues command 9. The decline still names the leader, so accepting does not
    // forget who sent the invitation.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (Bytes{0xBF, 0, 10, 0, 6, 8, 0, 0, 0x20, 0x01}));
    EXPECT_EQ(sent[1], (Bytes{0xBF, 0, 7, 0, 6, 6, 1}));
    EXPECT_EQ(sent[2], (Bytes{0xBF, 0, 10, 0, 6, 9, 0, 0, 0x20, 0x01}));
}

TEST_F(Party, RequestsCarryTheirSerialsAndCutTheirTexts) {
    SendPartyAddMember(0);
    SendPartyRemoveMember(FriendSerial);
    SendPartyPublicMessage(std::u16string(200, u'a'));
    SendPartyPrivateMessage(std::u16string(200, u'b'), FriendSerial);
    // The length is given because the text holds a NUL, at which a plain literal would stop. The
    // message ends there: "hi" and the NUL take 6 bytes after the 6 of the header, 12 in all.
    SendPartyPublicMessage(std::u16string(u"hi\0there", 8));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    // Adding a member without naming one sends serial 0 and is not held back.
    EXPECT_EQ(sent[0], (Bytes{0xBF, 0, 10, 0, 6, 1, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1], (Bytes{0xBF, 0, 10, 0, 6, 2, 0, 0, 0x20, 0x01}));
    // 118 characters and a NUL: 6 + 2 x 119 bytes, within 241.
    ASSERT_EQ(sent[2].size(), 6u + 2 * 119);
    // Characters are big-endian, so the low byte of the last "a" comes just before the two bytes
    // of the NUL.
    EXPECT_EQ(sent[2][sent[2].size() - 3], 'a');
    EXPECT_EQ(sent[2][sent[2].size() - 1], 0);
    // 116 characters, the member's serial and a NUL.
    ASSERT_EQ(sent[3].size(), 10u + 2 * 117);
    // The serial sits at offsets 6 to 9, low byte last. Its four bytes cost two characters of
    // text, so the public and the private message both come to 244 bytes.
    EXPECT_EQ(sent[3][9], 0x01);
    EXPECT_EQ(sent[4], (Bytes{0xBF, 0, 12, 0, 6, 4, 0, 'h', 0, 'i', 0, 0}));
}

} // namespace
