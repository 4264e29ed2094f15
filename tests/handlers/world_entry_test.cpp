/*
 * Feeds hand-built server packets to the login and world-entry handlers, then checks the state
 * they leave behind and the requests they queue for the server. Payloads go in through
 * DeliverToMain for the shown session, or through Deliver for a background connection. Results are
 * read from shared state such as the player, the world model, the windows and each connection's
 * packet queue. Login runs in two steps: 0x1B places the player, and 0x55 then shows the world,
 * unless a login box is still open. Later tests cover packets for the map, season, features,
 * version, object help and quest arrow.
 */
#include "display/cursor_state.h"
#include "handlers/session_handlers.h"
#include "handlers/world_entry_handlers.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "resources/account_features.h"
#include "resources/installed_facets.h"
#include "settings/configuration_files.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "tests/handlers/login_fixture.h"
#include "ui/desktop_layout.h"
#include "ui/text_list_panel.h"
#include "ui/waiting_gump.h"
#include "ui/window_list_state.h"
#include "windows/help/object_help.h"
#include "windows/help/object_help_window.h"
#include "windows/maps/pointer_gump.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/item_props_gump.h"
#include "windows/properties/property_cache.h"
#include "world/game_session.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/terrain_window.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace logintest;

// 0x1B: serial, u32, body, x, y, z, direction, map value, u32, four u16, six unread bytes.
Bytes LoginConfirm(uint32_t serial, uint16_t body, uint16_t x, uint16_t y, int16_t z, uint8_t direction,
                   uint8_t mapValue) {
    // The named fields fill 18 bytes, and the resize adds 18 zeros for the rest of the layout,
    // giving 36. A negative z travels as its two's complement, so -5 is written as 0xFFFB and must
    // be read back as signed.
    Bytes payload;
    AppendU32(payload, serial);
    AppendU32(payload, 0);
    AppendU16(payload, body);
    AppendU16(payload, x);
    AppendU16(payload, y);
    AppendU16(payload, static_cast<uint16_t>(z));
    payload.push_back(direction);
    payload.push_back(mapValue);
    payload.resize(36, 0);
    return payload;
}

// Takes ints so that an expected packet can mix numbers and character literals without a cast on
// each; values must fit in a byte, since higher bits are cut off.
Bytes Packet(std::initializer_list<int> bytes) {
    Bytes packet;
    for (const int byte : bytes) {
        packet.push_back(static_cast<uint8_t>(byte));
    }
    return packet;
}

// Gives each test one foreground session named Shard with a character called Hero, the names that
// the window title and login lines are later compared with. The base SetUp must run first, because
// the session is added to the state it prepares.
class WorldEntry : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        main = &AddSession("Shard", false);
        strcpy(TheAccountSession().CharacterName, "Hero");
        strcpy(TheAccountSession().ShardName, "Shard");
        // The mask is wider than one byte on purpose: the entry request is expected to carry only
        // its low byte, so 0x1F3 goes out as 0xF3.
        TheInstalledFacets().FacetMask = 0x1F3;
    }

    // Not owned here; it points at the session AddSession returned and is null until SetUp has
    // run.
    ShardSession* main = nullptr;
};

TEST_F(WorldEntry, LoginConfirmPlacesThePlayerAndSendsTheEntryRequests) {
    // The open box and the queued property request exist only to be cleared: the confirm must
    // close the one and empty the queue holding the other.
    ShowLoginBox("Entering Calderine...", false);
    QueuePropertyRequest(0x40000001);
    DeliverToMain(0x1B, LoginConfirm(0x1234, 0x4190, 100, 200, -5, 3, 1));

    const PlayerMobile* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Serial(), 0x1234u);
    EXPECT_EQ(ThePlayerSession().PlayerSerial, 0x1234u);
    // The body was sent as 0x4190, so the 0x4000 bit has to be dropped before the value is used as
    // a graphic.
    EXPECT_EQ(player->graphic, 0x0190);
    EXPECT_EQ(player->x, 100);
    EXPECT_EQ(player->y, 200);
    EXPECT_EQ(player->z, -5);
    EXPECT_EQ(player->direction, 3);
    EXPECT_EQ(main->playerSerial, 0x1234u);
    EXPECT_EQ(main->x, 100);
    EXPECT_EQ(main->z, -5);
    EXPECT_TRUE(main->connection->IsLoggedIn());
    EXPECT_TRUE(TheNetworkState().LoginConfirmed);
    EXPECT_FALSE(TheLoginWindows().messageBox);
    EXPECT_TRUE(TerrainPlacedAt(100, 200, -5, 1));
    EXPECT_TRUE(ThePropertyRequestQueue().empty()) << "the property cache starts afresh";
    EXPECT_EQ(titles, std::vector<std::string>{"Hero (Shard)"});
    EXPECT_EQ(lines,
              (std::vector<std::string>{"55 3 Login confirm on Shard", "0 3 Welcome to Tolvar Online!"}));

    // The order of the queue is checked as well as its content, so moving one request in the
    // handler fails here.
    const std::vector<Bytes> sent = QueuedPackets(*TheMainConnection());
    ASSERT_EQ(sent.size(), 5u) << "the tip waits for the character's settings, read when the world shows";
    EXPECT_EQ(sent[0], Packet({0x34, 0xED, 0xED, 0xED, 0xED, 5, 0, 0, 0x12, 0x34}));
    EXPECT_EQ(sent[1], Packet({0xBD, 0, 9, '7', '.', '0', '.', '1', 0}));
    // The second and third bytes of a variable-length packet hold its full length, here 13. The
    // size follows as high and low bytes: 2, 0x80 is 640 and 1, 0xE0 is 480.
    EXPECT_EQ(sent[2], Packet({0xBF, 0, 13, 0, 5, 0, 0, 2, 0x80, 0, 0, 1, 0xE0}));
    EXPECT_EQ(sent[3], Packet({0xBF, 0, 9, 0, 0x0B, 'e', 'n', 'u', 0}));
    EXPECT_EQ(sent[4], Packet({0xBF, 0, 10, 0, 0x0F, 10, 0, 0, 0, 0xF3}));
}

// "Don't show again" is kept by the login: the tip of the day is asked for when the world shows, only
// while tips are wanted, and then the one after the last tip received.
TEST_F(WorldEntry, TheTipIsAskedForOnlyWhileTipsAreWanted) {
    struct Case {
        const char* what;
        bool showTips;
        int32_t lastTip;
        std::vector<Bytes> tipRequests;
    };
    // The last tip 0x0102 is split into 0x01 and 0x02, high byte first, and the closing 1 asks for
    // the tip after it.
    const Case cases[] = {
        {"tips wanted", true, 0x0102, {Packet({0xA7, 0x01, 0x02, 1})}},
        {"don't show again", false, 0x0102, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ThePreferenceState().showTips = test.showTips;
        ThePreferenceState().lastTip = test.lastTip;
        // The queue keeps packets from the earlier row, so only those added after this count
        // belong to the current one.
        const size_t queuedBefore = QueuedPackets(*TheMainConnection()).size();
        DeliverToMain(0x1B, LoginConfirm(0x1234, 0x4190, 100, 200, -5, 3, 1));
        DeliverToMain(0x55, {});
        const std::vector<Bytes> queued = QueuedPackets(*TheMainConnection());
        std::vector<Bytes> tipRequests;
        for (size_t i = queuedBefore; i < queued.size(); ++i) {
            // Entering queues other requests too; the first byte is the packet number, and 0xA7
            // picks out the tip request.
            if (queued[i][0] == 0xA7) {
                tipRequests.push_back(queued[i]);
            }
        }
        EXPECT_EQ(tipRequests, test.tipRequests);
    }
}

TEST_F(WorldEntry, LoginConfirmOnABackgroundSessionOnlyKeepsThePositionForIt) {
    // The position is stored in the session itself. No player is created, the shared login flag
    // stays off and no entry request is queued, so the world on screen is not disturbed.
    ShardSession& background = AddSession("Other", true);
    Deliver(*background.connection,
            testkit::MakeServerPacket(0x1B, LoginConfirm(0x77, 0x190, 5, 6, 7, 2, 0)));
    EXPECT_EQ(background.playerSerial, 0x77u);
    EXPECT_EQ(background.y, 6);
    EXPECT_EQ(background.direction, 2);
    EXPECT_TRUE(background.connection->IsLoggedIn());
    EXPECT_EQ(ThePlayer(), nullptr);
    EXPECT_FALSE(TheNetworkState().LoginConfirmed);
    EXPECT_TRUE(QueuedPackets(*background.connection).empty());
}

TEST_F(WorldEntry, LoginCompleteEntersTheWorld) {
    // Reset leaves geometryNotRestored false, so finding it true afterwards shows that 0x55 loaded
    // the layout.
    TheDesktopLayout().Reset();
    DeliverToMain(0x55, {});
    EXPECT_TRUE(TheGameSession().Active());
    EXPECT_TRUE(TheDesktopLayout().geometryNotRestored) << "the layout was loaded";
    ASSERT_NE(TheItemPropsState().window.Get(), nullptr) << "the property window waits collapsed";
    EXPECT_TRUE(TheItemPropsState().window.Get()->IsCollapsed());
    EXPECT_STREQ(GetTextOption(u"GamePlayWindowSize"), "640x480");
}

TEST_F(WorldEntry, LoginCompleteReadsTheMacrosOnceAfterThePreferences) {
    ConfigurationFiles& loaders = TheConfigurationFiles();
    // The loaders are shared by the whole process. This copy is put back before the assertions, so
    // the recording stubs do not outlive the test even when a check fails.
    const ConfigurationFiles installed = loaders;
    loaders.loadMacros = [] { RecordStubCall("LoadMacros"); };
    loaders.loadSkillGroups = [] { RecordStubCall("LoadSkillGroups"); };
    StubCalls().clear();
    DeliverToMain(0x55, {});
    loaders = installed;
    std::vector<std::string> loads;
    // Other stubs may record calls during entry, so only names starting with Load are kept.
    // Comparing the whole list then checks both the order and that each loader ran once.
    std::copy_if(StubCalls().begin(), StubCalls().end(), std::back_inserter(loads),
                 [](const std::string& call) { return call.starts_with("Load"); });
    EXPECT_EQ(loads, (std::vector<std::string>{"LoadMacros", "LoadSkillGroups"}));
}

// The player is placed before the world is shown, when no terrain loads; entering the world loads
// the terrain window around it, or the view would stay empty until the first step.
TEST_F(WorldEntry, LoginCompleteLoadsTheTerrainAroundThePlayerPlacedBeforeIt) {
    DeliverToMain(0x1B, LoginConfirm(0x1234, 0x190, 100, 200, 0, 3, 0));
    EXPECT_EQ(TheWorldModel().terrain.staticsCornerX, NoStaticsCorner) << "nothing loads outside the world";
    DeliverToMain(0x55, {});
    // The window starts LandRadius tiles before the player, and the shift by 3 turns that tile
    // into a block of eight tiles: tile 100 by itself would lie in block 12.
    EXPECT_EQ(TheWorldModel().terrain.staticsCornerX, (100 - LandRadius) >> 3);
    EXPECT_EQ(TheWorldModel().terrain.staticsCornerY, (200 - LandRadius) >> 3);
}

TEST_F(WorldEntry, LoginCompleteWaitsForTheOpenBoxToBeDismissed) {
    TheDesktopLayout().Reset();
    // No 0x1B is delivered here, since it would close the box; the box must still be open when
    // 0x55 arrives for entry to be put off.
    ShowLoginBox("Entering Calderine...", false);
    DeliverToMain(0x55, {});
    EXPECT_FALSE(TheGameSession().Active());
    EXPECT_FALSE(TheDesktopLayout().geometryNotRestored);
    Gump* box = TheLoginWindows().messageBox.Get();
    ASSERT_NE(box, nullptr);
    // Calls the button's handler directly. It both closes the box and finishes the entry that 0x55
    // left waiting, with no second packet.
    WaitingGump::OnCancelLogout(box);
    EXPECT_TRUE(TheGameSession().Active()) << "the box's button enters the world";
    EXPECT_TRUE(box->IsClosed());
}

TEST_F(WorldEntry, PartialInstallAsksAQuestionOnEntry) {
    // Answers yes for mask 1 alone, which is enough to bring up the question as the modal window.
    TheApplicationRequests().testInstallFlags = [](uint8_t mask) { return mask == 1; };
    DeliverToMain(0x55, {});
    auto* question = dynamic_cast<YesNoGump*>(TheWindowList().ModalGump.Get());
    ASSERT_NE(question, nullptr);
    // The text is widened one byte to one UTF-16 unit, which matches the window's text only while
    // the message is plain ASCII.
    const std::string text = TextOf(1062552);
    EXPECT_EQ(question->Question(), std::u16string(text.begin(), text.end()));
}

TEST_F(WorldEntry, MapChangeTakesOnlyTheMapValue) {
    // Three 16-bit values, 1, 2 and 3, come before the map value 4. They are nonzero so that a
    // handler taking them as a position would fail the check for 0, 0, 0.
    Bytes payload{0, 1, 0, 2, 0, 3, 4};
    payload.resize(15, 0);
    DeliverToMain(0x76, payload);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_TRUE(TerrainPlacedAt(0, 0, 0, 4)) << "the position stays";
    EXPECT_TRUE(TheNetworkState().LoginConfirmed);
}

TEST_F(WorldEntry, SeasonRulesOfTheMainSession) {
    struct Case {
        int32_t current;
        uint8_t season;
        uint8_t leave;
        bool desolation;
        int32_t expected;
        bool rebuilt;
    };
    // The rebuilt column does not simply follow a change of season: in row {1, 4, 0, false} season
    // 4 is refused and 1 stays, yet the terrain is still placed again.
    const Case cases[] = {
        {0, 2, 0, true, 2, true},  {2, 2, 0, true, 2, false}, // the same season does nothing
        {4, 1, 0, true, 4, false}, {4, 1, 1, true, 1, true},  // desolation is left only with the flag
        {1, 4, 0, false, 1, true}, {1, 4, 0, true, 4, true},  // desolation only with the option
        {3, 9, 0, true, 0, true},                             // other values are spring
    };
    CreatePlayerMobile(0x10);
    ThePlayer()->x = 7;
    ThePlayer()->y = 8;
    ThePlayer()->z = 9;
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.current) + " " + std::to_string(entry.season));
        StubCalls().clear();
        SetBoolOption(u"Desolation", entry.desolation);
        TheWorldModel().CurrentSeason = entry.current;
        TheWorldModel().terrain.CurrentMapValue = 2;
        // Clears the last placement, so one left by an earlier row cannot pass for a rebuild. When
        // a rebuild happens it must use the player's position 7, 8, 9 and the current map value 2.
        TerrainCentre() = {};
        DeliverToMain(0xBC, {entry.season, entry.leave});
        EXPECT_EQ(TheWorldModel().CurrentSeason, entry.expected);
        EXPECT_EQ(TerrainPlacedAt(7, 8, 9, 2), entry.rebuilt);
    }
}

TEST_F(WorldEntry, SeasonOfABackgroundSessionChangesOnlyItsOwn) {
    struct Case {
        int32_t world;
        int32_t own;
        uint8_t season;
        uint8_t leave;
        int32_t expected;
    };
    // The world column is the season on screen and own is the background session's. With both at
    // 4, the leave flag decides: 1 lets season 2 through, 0 keeps 4. An unknown value such as 12
    // becomes 0 here as well.
    const Case cases[] = {
        {0, 0, 3, 0, 3},
        {4, 1, 2, 1, 1}, // while the shown world is desolate only a desolate session may
                         // leave it
        {4, 4, 2, 1, 2},
        {4, 4, 2, 0, 4},
        {1, 2, 12, 0, 0},
    };
    SetBoolOption(u"Desolation", true);
    ShardSession& background = AddSession("Other", true);
    for (const Case& entry : cases) {
        TheWorldModel().CurrentSeason = entry.world;
        background.season = entry.own;
        Deliver(*background.connection, testkit::MakeServerPacket(0xBC, {entry.season, entry.leave}));
        EXPECT_EQ(background.season, entry.expected) << entry.world << " " << entry.own;
        EXPECT_EQ(TheWorldModel().CurrentSeason, entry.world);
    }
}

TEST_F(WorldEntry, FeatureFlagsTranslateTheOldForm) {
    // Bit 0x8000 marks the new form, whose other bits pass unchanged: 0x8013 gives 0x0013. Without
    // it only the two lowest bits count, 0x1 becoming 0x2 and 0x2 becoming 0x8, so 0x0003 gives
    // 0x000A and 0x00F0 gives 0.
    const std::pair<uint16_t, uint32_t> cases[] = {
        {0x0003, 0x000A}, {0x8013, 0x0013}, {0x0001, 0x0002}, {0x0002, 0x0008},
        {0x00F0, 0},      {0x8000, 0},      {0xFFFF, 0x7FFF},
    };
    for (const auto& [flags, word] : cases) {
        EXPECT_EQ(FeatureWordOfFlags(flags), word) << flags;
    }
    DeliverToMain(0xB9, {0x00, 0x03});
    EXPECT_EQ(TheAccountFeatureState().ServerFeatureWord, 0x000Au);
}

TEST_F(WorldEntry, VersionRequestsAreAnsweredOnTheirOwnConnection) {
    // The four bytes of 0xBE come back in the answer ahead of the version text, so the 7 must
    // reappear. The bytes sent with 0xBD are not used.
    DeliverToMain(0xBE, {0, 0, 0, 7});
    DeliverToMain(0xBD, {1, 2, 3});
    const std::vector<Bytes> sent = QueuedPackets(*TheMainConnection());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Packet({0xBE, 0, 13, 0, 0, 0, 7, '7', '.', '0', '.', '1', 0}));
    EXPECT_EQ(sent[1], Packet({0xBD, 0, 9, '7', '.', '0', '.', '1', 0}));

    ShardSession& background = AddSession("Other", true);
    background.connection->SetStreamMode(true);
    Deliver(*background.connection, testkit::MakeServerPacket(0xBD, {}));
    // The main queue must stay at its two earlier answers, which shows that the reply follows the
    // connection that asked and not the foreground one.
    EXPECT_EQ(QueuedPackets(*background.connection).size(), 1u);
    EXPECT_EQ(QueuedPackets(*TheMainConnection()).size(), 2u);
}

TEST_F(WorldEntry, ObjectHelpTextOpensTheHelpBoxForAnObjectThatExists) {
    ThePopupHelpSettings().keyGiven = true;
    // The help text is accepted only for a serial that exists in the world, so the player is
    // created to be the object 0x55.
    CreatePlayerMobile(0x55);
    Bytes payload;
    AppendU32(payload, 0x55);
    for (const char16_t unit : std::u16string(u"Hi\u00E9")) {
        AppendU16(payload, unit);
    }
    // An odd last byte is no character.
    payload.push_back(0x41);
    DeliverToMain(0xB7, payload);
    auto* shown = dynamic_cast<ObjectHelpWindow*>(ObjectHelpGump());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->List()->LineCount(), 1);
    EXPECT_EQ(shown->List()->Lines()[0].text, u"Hi\u00E9");
    // Centred on a pointer at the corner, then kept on the screen.
    EXPECT_EQ(shown->Left(), 0);
    EXPECT_EQ(shown->Top(), 0);

    Bytes other;
    AppendU32(other, 0x99);
    AppendU16(other, 'X');
    DeliverToMain(0xB7, other);
    EXPECT_EQ(ObjectHelpGump(), shown) << "an unknown object opens nothing";

    // The window is removed first, so the null result below shows that the disabled setting
    // stopped the same payload that opened a window before.
    DeleteObjectHelpGump();
    ThePopupHelpSettings().enabled = false;
    DeliverToMain(0xB7, payload);
    EXPECT_EQ(ObjectHelpGump(), nullptr);
}

TEST_F(WorldEntry, ASecondHelpTextIsDroppedOnlyWhileTheWindowPersists) {
    ResetClientLanguageCheck();
    ThePopupHelpSettings().keyGiven = true;
    CreatePlayerMobile(0x55);
    const auto answer = [](std::u16string_view text) {
        Bytes payload;
        AppendU32(payload, 0x55);
        for (const char16_t unit : text) {
            AppendU16(payload, unit);
        }
        return payload;
    };
    // Gives the text only when the window holds exactly one line. Otherwise it returns a marker,
    // so a missing window shows up as a readable mismatch and not as a null access.
    const auto shownText = [] {
        auto* shown = dynamic_cast<ObjectHelpWindow*>(ObjectHelpGump());
        return shown != nullptr && shown->List()->LineCount() == 1 ? shown->List()->Lines()[0].text
                                                                   : std::u16string(u"<none>");
    };
    DeliverToMain(0xB7, answer(u"first"));
    DeliverToMain(0xB7, answer(u"second"));
    EXPECT_EQ(shownText(), u"first");
    // The same second text is sent again, so the changed setting alone explains why it now
    // replaces the first.
    ThePopupHelpSettings().persistent = false;
    DeliverToMain(0xB7, answer(u"second"));
    EXPECT_EQ(shownText(), u"second");
    DeleteObjectHelpGump();
}

TEST_F(WorldEntry, ObjectHelpTextWithoutTextOrSerialIsHarmless) {
    ResetClientLanguageCheck();
    ThePopupHelpSettings().keyGiven = true;
    // A payload too short to hold a serial is read as serial 0, so an object with that serial must
    // exist for the window to open.
    CreatePlayerMobile(0);
    // The first payload has neither serial nor text; the second has a zero serial and one odd
    // byte, which makes no character. Both must still give a window with a single empty line.
    for (const Bytes& payload : {Bytes{}, Bytes{0, 0, 0, 0, 0}}) {
        DeleteObjectHelpGump();
        DeliverToMain(0xB7, payload);
        auto* shown = dynamic_cast<ObjectHelpWindow*>(ObjectHelpGump());
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->List()->LineCount(), 1);
        EXPECT_TRUE(shown->List()->Lines()[0].text.empty());
    }
    DeleteObjectHelpGump();
}

TEST_F(WorldEntry, QuestArrowUpdateRangeAndIgnoredPackets) {
    // The payload is the show byte followed by x and y, each high byte first, so the target is
    // 100, 200.
    DeliverToMain(0xBA, {1, 0, 100, 0, 200});
    DeliverToMain(0xC8, {12});
    DeliverToMain(0xBB, {1, 2, 3, 4, 5, 6, 7, 8});
    DeliverToMain(0xC9, {1, 2, 3, 4, 5});
    DeliverToMain(0xCA, {1, 2, 3, 4, 5});
    EXPECT_TRUE(StubCalls().empty());
    // Open hands back the arrow that already exists, so it also serves below to check that later
    // packets did not replace it.
    PointerGump* arrow = PointerGump::Open();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->TargetX(), 100);
    EXPECT_EQ(arrow->TargetY(), 200);
    EXPECT_TRUE(arrow->IsVisible());
    // A show byte names one of three arrows; any other is refused and changes nothing.
    DeliverToMain(0xBA, {3, 0, 7, 0, 8});
    EXPECT_EQ(PointerGump::Open(), arrow);
    EXPECT_EQ(arrow->TargetX(), 100);
    // Unlike the refused 3, a show byte of 0 is still carried out in full: the target moves to 7
    // while the arrow is hidden.
    DeliverToMain(0xBA, {0, 0, 7, 0, 8});
    EXPECT_EQ(PointerGump::Open(), arrow) << "show 0 hides the arrow without deleting it";
    EXPECT_FALSE(arrow->IsVisible());
    EXPECT_EQ(arrow->TargetX(), 7);
    // The 0xC8 packet above named a range of 12; the client's own wish must stay at 18.
    EXPECT_EQ(TheWorldModel().updateRange.DesiredUpdateRange, 18)
        << "the server's range keeps the wanted one";
}

} // namespace
