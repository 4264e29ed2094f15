/*
 * Checks that ending a game session puts back the state it gathered in many separate places, from
 * the play state and party to login data and the messenger. A table pairs a function that fills
 * one piece of state with one that tells whether it is back at its logged-out value. The test
 * fills the whole table, ends the session once and then asks each entry again. The hooks must be
 * installed first, since parts of the program outside the session object clear their own state
 * through them.
 */
#include "core/hook_tables.h"
#include "login/login_flow.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "net/account_session.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "settings/session_facts.h"
#include "shell/hook_installation.h"
#include "windows/character/status_gump.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_cache.h"
#include "world/game_session.h"
#include "world/party_roster.h"
#include "world/play_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The same Member serial fills the status record, the party roster and a health bar slot, so each
// of those entries has to look at its own store.
constexpr uint32_t Member = 0x00000105;
constexpr uint32_t Item = 0x40000200;

// What a session leaves behind, one field at a time: how a session fills it, and whether it is as
// the player finds it back at the main menu. Every floor's subscribers are installed, as in the
// program.
struct SessionField {
    // The name is added to failure messages, because one loop checks the whole table and a line
    // number alone would not tell which entry failed.
    const char* name;
    void (*fill)();
    bool (*leftAsAfterALogout)();
};

// State that a session newly keeps belongs here as another entry. The world entry comes first, so
// the others are filled while a session is active. Cleared values differ by field: the three stats
// go back to -1, while serials go back to 0.
const SessionField Fields[] = {
    {"in the world", [] { TheGameSession().Begin(); },
     [] { return !TheGameSession().Active() && !SessionInWorld(); }},
    {"shard name", [] { std::strcpy(TheAccountSession().ShardName, "Shard"); },
     [] { return TheAccountSession().ShardName[0] == '\0'; }},
    {"character name", [] { std::strcpy(TheAccountSession().CharacterName, "Scout"); },
     [] { return TheAccountSession().CharacterName[0] == '\0'; }},
    {"strength", [] { ThePlayState().strength = 40; }, [] { return ThePlayState().strength == -1; }},
    {"dexterity", [] { ThePlayState().dexterity = 35; }, [] { return ThePlayState().dexterity == -1; }},
    {"intelligence", [] { ThePlayState().intelligence = 25; },
     [] { return ThePlayState().intelligence == -1; }},
    {"status record's owner", [] { ThePlayState().StatusSerial = Member; },
     [] { return ThePlayState().StatusSerial == 0; }},
    {"party roster", [] { TheParty().members[0].serial = Member; },
     [] { return !PartyRoster::Contains(Member); }},
    {"health bar slots", [] { StatusBarSlots::Table()[StatusBarSlots::PartySlots] = Member; },
     [] { return StatusBarSlots::Table()[StatusBarSlots::PartySlots] == 0; }},
    {"property lists",
     [] {
         // The list is built in three steps: cleared, given an entry, then finished. The request
         // entry below uses Item + 1, a different serial from the one that has a finished list.
         ClearPropertyList(Item);
         AddPropertyEntry(Item, 3, 1050045, u"");
         FinishPropertyList(Item);
     },
     [] { return FindPropertyList(Item) == nullptr; }},
    {"property requests", [] { QueuePropertyRequest(Item + 1); },
     [] { return ThePropertyRequestQueue().empty(); }},
    {"login flow", [] { TheNetworkState().LoginFlowActive = true; },
     [] { return !TheNetworkState().LoginFlowActive; }},
    {"game server joined", [] { TheNetworkState().GameServerJoined = true; },
     [] { return !TheNetworkState().GameServerJoined; }},
    {"characters", [] { TheLoginState().StoreCharacter(0, "Scout", "pw"); },
     [] { return TheLoginState().characterCount == 0 && TheLoginState().characters[0].name[0] == '\0'; }},
    {"servers", [] { TheLoginState().servers.emplace_back(); },
     [] { return TheLoginState().servers.empty(); }},
    {"starting places", [] { TheLoginState().startingLocations.emplace_back(); },
     [] { return TheLoginState().startingLocations.empty(); }},
    {"mail", [] { TheMessageStore().Insert(MessengerMessage{}); },
     [] { return TheMessageStore().Count() == 0; }},
    {"addresses", [] { TheAddressStore().Insert(MessengerAddress{}); },
     [] { return TheAddressStore().Count() == 0; }},
    {"messenger link", [] { CreateMessagingConnection(); },
     [] { return TheGmsSock() == nullptr && Messenger().MessengerId == -1; }},
};

class GameSessionEnd : public testing::Test {
  protected:
    void SetUp() override { InstallHooks(); }
    // Runs after a failed expectation too, so filled fields don't stay behind for later tests in
    // the same process.
    void TearDown() override { ResetProcessState(); }
};

TEST_F(GameSessionEnd, LeavesEverythingTheSessionKeptAsALogoutLeavesIt) {
    for (const SessionField& field : Fields) {
        field.fill();
        // Without this check an entry whose fill had no effect would pass after End without
        // proving anything.
        EXPECT_FALSE(field.leftAsAfterALogout()) << field.name << ": the session filled it";
    }
    // One call has to clear the whole table, because the fields are filled together and not ended
    // one by one.
    TheGameSession().End();
    for (const SessionField& field : Fields) {
        EXPECT_TRUE(field.leftAsAfterALogout()) << field.name;
    }
}

} // namespace
