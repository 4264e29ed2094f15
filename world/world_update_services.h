#pragma once

// World-model services the game tick, war mode, targeting and the session resets call.
void UpdateWorld();
void UpdateAutoUpdateRange();
void ClearMobileMarks();
void SetColorOutOfRange(bool on);
void AgeKeptOverheadTexts();
void SetFacet(int facet);
void ResetSessionMapValue();
void PurgeWorldObjects();
void ResetTerrainWindow();
void ResetWalkState();
void ResetUpdateRange();
// Ends the placement preview when one is active, removing its pieces unless it ends by itself.
void EndPlacementPreview();
