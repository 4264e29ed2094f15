#pragma once

#include "settings/session_facts.h"

#include <cstdint>

// The account, shard, character and password that the network floor owns in the program; the
// settings tests own them here and point the settings floor at them.
struct StandInSession {
    char AccountName[32] = {};
    char ShardName[32] = {};
    char CharacterName[32] = {};
    char AccountPassword[AccountPasswordSize] = {};
    int32_t CharacterSlot = 0;
};

inline StandInSession& TheStandInSession() {
    static StandInSession session;
    return session;
}

// The stand-in as the settings floor's source of session facts; no one is in the world.
inline SessionFactsSource StandInSessionFacts() {
    return {
        .accountName = []() -> const char* { return TheStandInSession().AccountName; },
        .shardName = []() -> const char* { return TheStandInSession().ShardName; },
        .characterName = []() -> const char* { return TheStandInSession().CharacterName; },
        .characterSlot = [] { return TheStandInSession().CharacterSlot; },
        .accountPassword = []() -> char* { return TheStandInSession().AccountPassword; },
    };
}
