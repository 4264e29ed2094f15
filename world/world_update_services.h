#pragma once

// World-model services the game tick, war mode, targeting and the session resets call.
void UpdateWorld();
void UpdateAutoUpdateRange();
void ClearMobileMarks();
void AgeKeptOverheadTexts();
// Lays the terrain out for another facet; an unknown facet is reported and ignored.
void SetFacet(int facet);
// The map value of the last player position back to -1.
void ResetSessionMapValue();
void PurgeWorldObjects();
// Forgets the loaded statics (releasing them) and purges the grid, so that everything is rebuilt.
void ResetTerrainWindow();
// Empties the walk queue and zeroes its counters and flags, except the resync request and the
// average round trip (login, server change, season change, facet change).
void ResetWalkState();
void ResetUpdateRange();
// Ends the placement preview when one is active, removing its pieces unless it ends by itself.
void EndPlacementPreview();
