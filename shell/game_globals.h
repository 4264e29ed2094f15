#pragma once

#include <array>
#include <cstdint>
#include <mutex>

// Session state that belongs to no single window or object, and the fixed game step.
extern int32_t GameStepInterval;
extern uint32_t PlayerSerial;
extern bool InWorld;
extern int32_t RequestedWarState; // -1 none pending, 0 peace, 1 war
extern bool TargetingActive;

// Names of the session: 31 characters at most.
extern char CharacterName[32];
extern char AccountName[32];
extern char AccountLastName[32];
extern char AccountPassword[32];
extern char ShardName[32];

// Index of the current character in the account's list.
extern int32_t CharacterSlot;
constexpr int CharacterSlotCount = 6;

extern uint16_t SpeechHue;
extern uint16_t EmoteHue;
extern uint16_t SpeechFont;
extern uint16_t EmoteFont;
extern uint16_t PartyMessageHue;

// Speech and emote hues of every character slot, kept in "chardata.mul".
struct CharacterHueTable {
    std::array<uint16_t, CharacterSlotCount> speech{};
    std::array<uint16_t, CharacterSlotCount> emote{};
};
extern CharacterHueTable CharacterHues;

// The spam limiter: characters of speech sent and not yet decayed, and when it last decayed.
extern int32_t SpeechBudget;
extern uint32_t SpeechBudgetTick;
extern int32_t SpamLimit;

// Sent with every war-mode request.
extern std::array<uint8_t, 3> FightingStyleBytes;

// Bit n set: the map of facet n is installed.
extern uint32_t FacetMask;

// Taken around audio and cursor work that the cursor timer must not interrupt.
std::mutex& BusyLock();

void InitGameGlobals();
void ShutdownGameGlobals();
void GameTick(int catchUp);
void HandleKeyChar(int code);

void ToggleWarMode(int state);
// The war state the server confirmed.
void SetWarMode(int state);
bool IsPlayerInWarMode();

void BeginTargeting();
void EndTargeting();
void SendCommandText(int type, const char* text);
// kind 0: send at once; 1: ask for a location; 2: ask for an object.
void BeginTargetedCommand(const char* text, int kind, int id);
struct CommandTarget {
    bool isServerObject = false;
    uint32_t serial = 0;
    int16_t x = 0, y = 0, z = 0;
};
void OnCommandTarget(const CommandTarget* target);
// Where a picked target goes: null when the server asked for the target.
using TargetCallbackFunction = void (*)(const CommandTarget* target);
extern TargetCallbackFunction TargetCallback;

void OpenMageSpellbook();

// Paths in the install and CD directory, each in a buffer of its own valid until the next call.
const char* MakeInstallPath(const char* name);
const char* MakeCdPath(const char* name);

void ResetWorldState();
void ResetSessionState();
void CreatePlayer();
void UpdateFrameCounterText();
// A random number from 0 to n - 1; n must be at least 1.
int RandomBelow(int n);

// The facets whose map files lie in directory: "map%u.mul" for 0 to 15; facet 1 shares facet 0's map.
uint32_t ProbeFacetMask(const char* directory);
