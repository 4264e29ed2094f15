/*
 * Returns light, facet, view, terrain and walking state to their starting values and purges the
 * world's objects; both entry points run the same sequence.
 */
#include "shell/game_globals.h"
#include "view/game_screen_services.h"
#include "world/player_services.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

namespace {

void ClearWorldAndSession() {
    ResetLightLevels();
    SetFacet(0);
    ResetSessionMapValue();
    // The personal light is touched only while a player object exists.
    if (PlayerObjectExists()) {
        ResetPlayerPersonalLight();
    }
    ResetWorldViewScroll();
    PurgeWorldObjects();
    ResetTerrainWindow();
    ResetWalkState();
    ResetUpdateRange();
}

} // namespace

void ResetWorldState() {
    ClearWorldAndSession();
}

void ResetSessionState() {
    ClearWorldAndSession();
}
