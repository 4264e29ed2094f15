/*
 * A reset assigns a fresh PlayState in place, so references handed out earlier stay valid.
 */
#include "world/play_state.h"

#include "core/hook_tables.h"

PlayState& ThePlayState() {
    return ContextObject<PlayState>();
}

void ResetPlayState() {
    ThePlayState() = {};
}
