/*
 * Exercises holding several shard sessions open at once: refusing a second session to the same
 * shard, the popup menu that lists them, switching between them, and handing over when the active
 * one drops. Every test starts with two logged-in sessions, of which main is the active one. A
 * switch saves the player's state into the session being left and loads it from the one being
 * entered, so the tests compare fields on both sides. Results are read from the chat lines, the
 * titles and the speech each connection sent.
 */
#include "core/little_endian.h"
#include "core/wide_text.h"
#include "handlers/shard_sessions.h"
#include "net/account_session.h"
#include "resources/installed_facets.h"
#include "tests/handlers/login_fixture.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace logintest;

class ShardSessions : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The window title is built from the account name and the shard name, which is where "acct
        // (Other)" comes from in the switching test.
        strcpy(TheAccountSession().AccountName, "acct");
        main = &AddSession("Main", false);
        // Being logged in is what makes a session selectable; one added without this call is
        // listed as connecting and greyed.
        main->connection->SetLoggedIn(true);
        other = &AddSession("Other", true);
        other->connection->SetLoggedIn(true);
    }

    // Folds the greyed flag into the text, so that one vector comparison checks the order, wording
    // and state of the entries.
    static std::vector<std::string> MenuTexts(const std::vector<platform::PopupMenuEntry>& menu) {
        std::vector<std::string> texts;
        for (const platform::PopupMenuEntry& entry : menu) {
            texts.push_back(NarrowedText(entry.text) + (entry.greyed ? " [grey]" : ""));
        }
        return texts;
    }

    ShardSession* main = nullptr;
    ShardSession* other = nullptr;
};

TEST_F(ShardSessions, AShardWithASessionIsRefusedWhateverTheCase) {
    OpenShardSession("OTHER", -1);
    EXPECT_EQ(lines, std::vector<std::string>{"0 3 You are already connected to that shard!"});
    EXPECT_EQ(TheNetworkState().ShardSessionList.size(), 2u);
    // A switch request on a refused shard switches to its session.
    OpenShardSession("other", 1);
    EXPECT_EQ(TheMainConnection(), other->connection);
    EXPECT_EQ(other->switchRequest, 1);
}

TEST_F(ShardSessions, TheMenuGreysSessionsStillConnectingAndOffersOnlyTheOthers) {
    ShardSession& third = AddSession("Third", true);
    // The display answers with the id of a greyed entry, and the menu has to return 0 for it
    // instead of that id.
    display->popupMenuChoice = static_cast<int32_t>(third.id);
    EXPECT_EQ(ShowShardSessionMenu(true), 0);
    ASSERT_EQ(display->popupMenus.size(), 1u);
    EXPECT_EQ(MenuTexts(display->popupMenus[0]),
              (std::vector<std::string>{"Main [grey]", "Other", "Third (connecting) [grey]"}));
    EXPECT_EQ(display->popupMenus[0][1].command, static_cast<int32_t>(other->id));

    // Called with false, the menu leaves the active session selectable, so its id comes back;
    // called with true it was greyed.
    display->popupMenuChoice = static_cast<int32_t>(main->id);
    EXPECT_EQ(ShowShardSessionMenu(false), static_cast<int32_t>(main->id));
    EXPECT_EQ(MenuTexts(display->popupMenus[1]),
              (std::vector<std::string>{"Main", "Other", "Third (connecting) [grey]"}));

    // The menu's close command sets the chosen session's close flag, which the pump acts on.
    display->popupMenuChoice = static_cast<int32_t>(other->id);
    CloseShardSessionFromMenu();
    EXPECT_TRUE(other->closeFlag);
    EXPECT_FALSE(main->closeFlag);
}

TEST_F(ShardSessions, SwitchingToTheActiveSessionDoesNothing) {
    SwitchShard(static_cast<int32_t>(main->id));
    // A popup choice of 0 means nothing was picked, so the call with -1 must leave the session
    // alone and print no line.
    display->popupMenuChoice = 0;
    SwitchShard(-1);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(TheMainConnection(), main->connection);
}

TEST_F(ShardSessions, SwitchingAwayAndBackRestoresThePlayer) {
    CreatePlayerMobile(0x10);
    PlayerMobile& player = *ThePlayer();
    player.x = 10;
    player.y = 20;
    player.z = 5;
    player.direction = 3;
    player.SetUpdateRange(12);
    player.fastWalkKeys = {1, 2, 3, 4, 5};
    TheInstalledFacets().CurrentFacet = 1;
    TheWorldModel().CurrentSeason = 2;
    ThePlayerSession().PlayerSerial = 0x10;
    main->playerSerial = 0x10;
    other->playerSerial = 0x20;
    other->x = 100;
    other->y = 200;
    other->z = -3;
    other->updateRange = 15;
    other->facet = 3;
    other->season = 4;
    for (size_t slot = 0; slot < 5; ++slot) {
        // The five keys lie in the saved state as little-endian 32-bit values, slot n at byte 4 *
        // n, holding 50 to 54.
        WriteU32Le(other->playerState.data() + 4 * slot, static_cast<uint32_t>(50 + slot));
    }

    // The player object survives the switch and takes the new serial in place, so the reference
    // taken above stays usable.
    SwitchShard(static_cast<int32_t>(other->id));
    EXPECT_EQ(TheMainConnection(), other->connection);
    EXPECT_EQ(ThePlayerSession().PlayerSerial, 0x20u);
    EXPECT_EQ(player.Serial(), 0x20u);
    EXPECT_EQ(player.GetUpdateRange(), 15);
    EXPECT_EQ(player.fastWalkKeys, (std::array<uint32_t, 5>{50, 51, 52, 53, 54}));
    EXPECT_EQ(TheInstalledFacets().CurrentFacet, 3);
    EXPECT_EQ(TheWorldModel().CurrentSeason, 4);
    // The saved position is not just copied: it goes to the new server as a spoken command.
    EXPECT_EQ(SpeechSent(*other->connection), std::vector<std::string>{"=tp (100 200 -3)"});
    EXPECT_EQ(lines, std::vector<std::string>{"0 3 Switching server!"});
    EXPECT_EQ(titles, std::vector<std::string>{"acct (Other)"});
    EXPECT_EQ(main->x, 10);
    EXPECT_EQ(main->updateRange, 12);

    // Stands for a step taken while on Other; the switch back has to store it in Other's session.
    player.x = 101;
    SwitchShard(static_cast<int32_t>(main->id));
    EXPECT_EQ(TheMainConnection(), main->connection);
    EXPECT_EQ(SpeechSent(*main->connection), std::vector<std::string>{"=tp (10 20 5)"});
    EXPECT_EQ(player.Serial(), 0x10u);
    EXPECT_EQ(player.GetUpdateRange(), 12);
    EXPECT_EQ(player.fastWalkKeys, (std::array<uint32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(TheInstalledFacets().CurrentFacet, 1);
    EXPECT_EQ(TheWorldModel().CurrentSeason, 2);
    // What the player did on the other shard was kept for it.
    EXPECT_EQ(other->x, 101);
}

TEST_F(ShardSessions, LosingTheActiveSessionSwitchesToTheNextOne) {
    // Main is named as the current session before its connection closes, so the disconnect
    // concerns the active one and forces a switch.
    TheNetworkState().CurrentShardSession = main;
    main->connection->Close();
    main->connection->OnDisconnect("");
    EXPECT_EQ(TheNetworkState().ShardSessionList.size(), 1u);
    EXPECT_EQ(TheMainConnection(), other->connection);
    EXPECT_EQ(lines, std::vector<std::string>{"0 3 Switching server!"});
}

} // namespace
