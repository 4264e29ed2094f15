#pragma once

#include <array>
#include <cstdint>

// What the program knows of the player in the world that belongs to no single window or object:
// which mobile is theirs, the war mode and targeting in progress, and how much they may still say.
struct PlayerSession {
    void Reset();

    // The fixed game step in milliseconds.
    int32_t GameStepInterval = 50;
    uint32_t PlayerSerial = 0;
    int32_t RequestedWarState = -1; // -1 none pending, 0 peace, 1 war
    bool TargetingActive = false;
    // Sent with every war-mode request.
    std::array<uint8_t, 3> FightingStyleBytes{4, 0, 0};

    // The spam limiter: characters of speech sent and not yet decayed, and when it last decayed.
    int32_t SpeechBudget = 0;
    uint32_t SpeechBudgetTick = 0;
    int32_t SpamLimit = 30;
};

PlayerSession& ThePlayerSession();

// The player, the account, being in the world, the installed facets and the speech settings back to a
// fresh start.
void ResetSessionFacts();
