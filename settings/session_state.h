#pragma once

#include "settings/speech_settings.h"

#include <array>
#include <cstdint>

// What the program knows of the current session that belongs to no single window or object: who
// plays, on which shard, in which mode, and how they speak.
struct SessionState {
    SessionState();
    void Reset();

    // The fixed game step in milliseconds.
    int32_t GameStepInterval = 50;
    uint32_t PlayerSerial = 0;
    bool InWorld = false;
    int32_t RequestedWarState = -1; // -1 none pending, 0 peace, 1 war
    bool TargetingActive = false;
    // Sent with every war-mode request.
    std::array<uint8_t, 3> FightingStyleBytes{4, 0, 0};
    // Bit n set: the map of facet n is installed.
    uint32_t FacetMask = 0;

    // Names of the session: 31 characters at most.
    char CharacterName[32] = "QX Player";
    char AccountName[32] = {};
    char AccountLastName[32] = {};
    char AccountPassword[32] = {};
    char ShardName[32] = {};
    // Index of the current character in the account's list.
    int32_t CharacterSlot = 0;

    uint16_t SpeechHue = 995;
    uint16_t EmoteHue = 995;
    uint16_t SpeechFont = 3;
    uint16_t EmoteFont = 3;
    uint16_t PartyMessageHue = 144;
    CharacterHueTable CharacterHues;

    // The spam limiter: characters of speech sent and not yet decayed, and when it last decayed.
    int32_t SpeechBudget = 0;
    uint32_t SpeechBudgetTick = 0;
    int32_t SpamLimit = 30;
};

SessionState& TheSession();
