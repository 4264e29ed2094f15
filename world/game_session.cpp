#include "world/game_session.h"

#include "core/hook_tables.h"
#include "net/account_session.h"
#include "settings/session_facts.h"
#include "world/party_roster.h"
#include "world/play_state.h"
#include "world/player_services.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

namespace {

bool InWorld() {
    return TheGameSession().Active();
}

// The settings and the floors below the world read whether the player is in it through this, from
// the moment the program is loaded.
[[maybe_unused]] const bool inWorldSourceSet = (SetInWorldSource(InWorld), true);

// The statistics read -1 until the next session's first report; the record keeps its values, but
// belongs to no one.
void ForgetPlayerStatistics() {
    PlayState& play = ThePlayState();
    play.strength = -1;
    play.dexterity = -1;
    play.intelligence = -1;
    play.StatusSerial = 0;
}

} // namespace

void GameSession::Begin() {
    active_ = true;
}

void GameSession::End() {
    active_ = false;
    TheAccountSession().ForgetShardAndCharacter();
    ForgetPlayerStatistics();
    PartyRoster::Clear();
    SessionEnded().Emit();
    SetFacet(0);
    ResetSessionMapValue();
    if (PlayerObjectExists()) {
        ResetPlayerPersonalLight();
    }
    PurgeWorldObjects();
    ResetTerrainWindow();
    ResetWalkState();
    ResetUpdateRange();
}

GameSession& TheGameSession() {
    return ContextObject<GameSession>();
}

SessionEndedEvent& SessionEnded() {
    return HookTable<SessionEndedEvent>();
}
