#include "net/game_requests.h"
#include "settings/session_state.h"
#include "shell/game_globals.h"
#include "view/game_screen_services.h"
#include "windows/game_window_settings.h"
#include "world/player_services.h"
#include "world/world_update_services.h"

bool IsPlayerInWarMode() {
    return IsPlayerWarFlagSet();
}

void ToggleWarMode(int state) {
    if (IsPlayerDead()) {
        SendResurrectionChoice(0);
    }
    if (state == -1) {
        state = IsPlayerInWarMode() ? 0 : 1;
    }
    TheSession().RequestedWarState = state;
    SendWarModeRequest(state, TheSession().FightingStyleBytes);
    ClearMobileMarks();
    ClearHighlightedObject();
}

void SetWarMode(int state) {
    if (state == TheSession().RequestedWarState) {
        TheSession().RequestedWarState = -1;
    }
    SetPlayerWarFlag(state != 0);
    RefreshPlayerWarDisplays(state != 0);
}
