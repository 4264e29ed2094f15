#pragma once

#include <cstdint>

void InitGameGlobals();
void ShutdownGameGlobals();
void GameTick(int catchUp);
void HandleKeyChar(int code);

void ToggleWarMode(int state);
// The war state the server confirmed.
void SetWarMode(int state);
bool IsPlayerInWarMode();

void BeginTargeting();
// Targeting for the server's request: the picked target answers the server.
void BeginServerTargeting();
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
using TargetCallbackFunction = void (*)(const CommandTarget* target);
struct TargetingCallbacks {
    // Where a picked target goes: null when the server asked for the target.
    TargetCallbackFunction callback = nullptr;
    // The window that asked for the target gets the pick back here.
    void (*windowCallback)(bool picked, uint32_t serial) = nullptr;
};
TargetingCallbacks& TheTargetingCallbacks();

void OpenMageSpellbook();

void CreatePlayer();

// The facets whose map files lie in directory: "map%u.mul" for 0 to 15; facet 1 shares facet 0's map.
uint32_t ProbeFacetMask(const char* directory);
