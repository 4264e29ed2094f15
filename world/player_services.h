#pragma once

#include <cstdint>

// World-model services for the player's own mobile.
// Creates the player's mobile with graphic 0 and hue 0; false when it cannot be made.
bool CreatePlayerMobile(uint32_t serial);
bool IsPlayerDead();
bool IsPlayerWarFlagSet();
// Takes the placed player out of its cell, sets or clears the war flag and places it again.
void SetPlayerWarFlag(bool war);
// Moves the view anchor to the current view size.
void UpdatePlayerWalkDrawZ();
void ResetPlayerPersonalLight();
void UpdatePlayerWalk();
