#pragma once

// The update range of the world view and the marking of objects outside it.
void SetUpdateRange(int range);
void AdjustUpdateRange(int change);
void IncreaseUpdateRange();
void DecreaseUpdateRange();
void MaximizeUpdateRange();
void MinimizeUpdateRange();
void ReportUpdateRange();
void ColorOutOfRangeOn();
void ColorOutOfRangeOff();
void ToggleColorOutOfRange();
// Repaints the objects whose in-range state changed after the terrain centre moved.
void RefreshOutOfRangeColouring();
