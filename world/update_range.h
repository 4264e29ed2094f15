#pragma once

#include <cstdint>

// The range, in cells per axis, within which the server describes objects and the world model keeps
// them. The range in force is the player's; this is the range the client wants and asks for.
struct UpdateRangeState {
    static constexpr int32_t Smallest = 5;
    static constexpr int32_t Largest = 18;
    // Requests go out at most this often.
    static constexpr uint32_t RequestSpacing = 750;

    int32_t DesiredUpdateRange = Largest;
    // A wanted range that has not been sent yet.
    bool PendingUpdateRange = false;
    int32_t PendingUpdateRangeValue = 0;
    // The range of the request that is out and unanswered, -1 when none is.
    int32_t LastRequestedUpdateRange = -1;
    uint32_t LastUpdateRangeRequestTime = 0;
    // While set, the range follows the view's width.
    bool AutoUpdateRange = true;
    // The terrain centre at the last out-of-range colouring refresh.
    int32_t OutOfRangeCentreX = -1;
    int32_t OutOfRangeCentreY = -1;
    bool ForceOutOfRangeRefresh = true;
};

// The server's answer: the range in force; keepDesired leaves the wanted range alone.
void HandleUpdateRange(int32_t range, bool keepDesired);
// The user's commands; each turns the automatic range off.
void SetUpdateRange(int range);
// The server's answer to an update-range request; keepDesired keeps the range the player asked for.
void HandleUpdateRange(int32_t range, bool keepDesired);
void AdjustUpdateRange(int change);
void IncreaseUpdateRange();
void DecreaseUpdateRange();
void MaximizeUpdateRange();
void MinimizeUpdateRange();
// A system line with the range in force and, when it differs, the wanted one.
void ReportUpdateRange();
// Sends the pending request unless one for the same range is unanswered or the last went out
// 750 ms ago or less.
void SendUpdateRangeRequest();
// The automatic range of a view width: a cell is 44 pixels wide, plus a margin of three.
int32_t AutoUpdateRangeFor(int32_t viewWidth);

// Out-of-range colouring: the view draws objects outside the range in a colour of their own. It is the
// option "ColorOutOfRange"; these set it.
void ColorOutOfRangeOn();
void ColorOutOfRangeOff();
void ToggleColorOutOfRange();
bool IsColorOutOfRange();
// After the colouring changed: repaints every object on screen that lies outside the range.
void RepaintOutOfRangeObjects();
// After the terrain centre moved: repaints what crossed the edge of the range.
void RefreshOutOfRangeColouring();
