#include "settings/session_state.h"

#include "settings/character_hues.h"

SessionState::SessionState() : CharacterHues(DefaultCharacterHues()) {}

void SessionState::Reset() {
    *this = SessionState();
}

SessionState& TheSession() {
    static SessionState session;
    return session;
}
