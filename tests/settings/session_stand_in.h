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
    [[maybe_unused]] static const bool sourceSet =
        (SetSessionFactsSource({
             .accountName = []() -> const char* { return session.AccountName; },
             .shardName = []() -> const char* { return session.ShardName; },
             .characterName = []() -> const char* { return session.CharacterName; },
             .characterSlot = [] { return session.CharacterSlot; },
             .accountPassword = []() -> char* { return session.AccountPassword; },
         }),
         true);
    return session;
}
