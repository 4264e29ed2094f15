#include "world/game_session.h"

#include "core/hook_tables.h"
#include "world/player_services.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

void GameSession::End() {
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
