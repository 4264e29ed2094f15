/*
 * Keeps the SessionState as a context object and resets it by assigning a freshly built one.
 */
#include "settings/session_state.h"

#include "core/hook_tables.h"
#include "settings/character_hues.h"

SessionState::SessionState() : CharacterHues(DefaultCharacterHues()) {}

void SessionState::Reset() {
    *this = SessionState();
}

SessionState& TheSession() {
    return ContextObject<SessionState>();
}
