#pragma once

// The update range of the world view and the marking of objects outside it.
void SetUpdateRange(int range);
// The server's answer to an update-range request; keepDesired keeps the range the player asked for.
void HandleUpdateRange(int32_t range, bool keepDesired);
void AdjustUpdateRange(int change);
void IncreaseUpdateRange();
void DecreaseUpdateRange();
void MaximizeUpdateRange();
void MinimizeUpdateRange();
void ReportUpdateRange();
void ColorOutOfRangeOn();
void ColorOutOfRangeOff();
void ToggleColorOutOfRange();
