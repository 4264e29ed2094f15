/*
 * Puts the facts of a session back to their defaults. Assigning a new PlayerSession also restores
 * non-zero defaults, such as the step of 50 and the war request of -1.
 */
#include "world/player_session.h"

#include "core/hook_tables.h"
#include "net/account_session.h"
#include "resources/installed_facets.h"
#include "settings/speech_settings.h"
#include "world/game_session.h"

void PlayerSession::Reset() {
    *this = PlayerSession();
}

PlayerSession& ThePlayerSession() {
    return ContextObject<PlayerSession>();
}

void ResetSessionFacts() {
    ThePlayerSession().Reset();
    TheAccountSession().Reset();
    ResetContextObject(TheGameSession());
    TheInstalledFacets().Reset();
    TheSpeechSettings().Reset();
}
