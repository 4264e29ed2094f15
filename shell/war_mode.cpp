/*
 * Sends war mode requests and applies a war state to the player's flag and displays. ToggleWarMode
 * only records and sends the wanted state; the flag changes in SetWarMode.
 */
#include "net/game_requests.h"
#include "shell/game_globals.h"
#include "view/game_screen_services.h"
#include "windows/desktop/game_window_settings.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_update_services.h"

bool IsPlayerInWarMode() {
    return IsPlayerWarFlagSet();
}

void ToggleWarMode(int state) {
    if (IsPlayerDead()) {
        SendResurrectionChoice(0);
    }
    // -1 asks for the opposite of the present state.
    if (state == -1) {
        state = IsPlayerInWarMode() ? 0 : 1;
    }
    ThePlayerSession().RequestedWarState = state;
    SendWarModeRequest(state, ThePlayerSession().FightingStyleBytes);
    ClearMobileMarks();
    ClearHighlightedObject();
}

void SetWarMode(int state) {
    // A state equal to the requested one resets the request to -1.
    if (state == ThePlayerSession().RequestedWarState) {
        ThePlayerSession().RequestedWarState = -1;
    }
    SetPlayerWarFlag(state != 0);
    RefreshPlayerWarDisplays(state != 0);
}
