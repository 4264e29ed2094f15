#pragma once

#include "settings/session_facts.h"

#include <cstdint>

// Who is logged in, on which shard and as which character. Written by the login and the packets that
// answer it; the password is wiped once it was sent. Whether the player is in the world is the game
// session's (world/game_session.h).
struct AccountSession {
    void Reset();
    // What a game session chose, gone with its end; the account stays for the next login.
    void ForgetShardAndCharacter();

    // Names of the session: 31 characters at most.
    char CharacterName[32] = "QX Player";
    char AccountName[32] = {};
    char AccountLastName[32] = {};
    char AccountPassword[AccountPasswordSize] = {};
    char ShardName[32] = {};
    // Index of the current character in the account's list.
    int32_t CharacterSlot = 0;
};

AccountSession& TheAccountSession();
