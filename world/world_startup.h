#pragma once

#include <cstdint>

// World model services the start-up, the main loop and the shutdown call.
// Terrain centre (0, 0, 0), the sizes of facet 0, nothing loaded; the map check table is read.
void InitTerrainState();
void InitWorldModel();
void ReleaseWorldModel();
void InitPathSearch();
void ReleasePathSearch();
void ResetMobileMarks();
void CreatePlacementPreview();
void DestroyPlacementPreview();

// The player's own mobile: whether it exists, its serial, and its deletion at shutdown.
bool PlayerObjectExists();
uint32_t PlayerObjectSerial();
void SetPlayerObjectSerial(uint32_t serial);
void DeletePlayerObject();
