#include "world/game_session.h"

#include "core/hook_tables.h"
#include "world/player_services.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

#include <algorithm>

void GameSession::SubscribeToEnd(EndedSubscriber subscriber) {
    if (std::ranges::find(endedSubscribers_, subscriber) == endedSubscribers_.end()) {
        endedSubscribers_.push_back(subscriber);
    }
}

void GameSession::End() {
    for (EndedSubscriber subscriber : endedSubscribers_) {
        subscriber();
    }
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
