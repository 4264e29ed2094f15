#pragma once

#include <cstdint>
#include <vector>

class Gump;

// Button presses and releases in client pixels, as the main window receives them, routed to the
// windows: one window at a time holds the mouse capture (ui/mouse_capture.h) and receives moves and
// releases.
void OnLeftButtonDown(int x, int y);
void OnLeftButtonUp(int x, int y);
void OnRightButtonDown(int x, int y);
void OnRightButtonUp(int x, int y);
// A turn of the wheel goes to the window under the pointer.
void OnMouseWheel(int steps);

// Follows the pointer once per clock pass of the game tick.
void UpdatePointer();
// The delayed request for the help text of the object under a resting pointer.
void UpdatePopupHelp();

Gump* FindGumpForRightClick(int32_t x, int32_t y);

void GetMousePosition(int32_t& x, int32_t& y);
// 0 (up the screen) to 7 clockwise from the view centre; -1 outside the view unless anywhere.
int GetCursorDirection(bool anywhere);
bool IsMouseNearViewCenter();
void GetLastMouseDownPosition(int32_t& x, int32_t& y);
uint32_t GetMouseDownObjectSerial();
// (-1, -1) when no land tile lies under the point.
void GetLandTileAtPoint(int32_t x, int32_t y, int32_t& mapX, int32_t& mapY);

struct PopupHelpState {
    int state = 0;
    uint32_t candidate = 0;
    uint32_t startTime = 0;
    uint32_t requestTime = 0;
    int32_t lastX = 0, lastY = 0;
};
const PopupHelpState& ThePopupHelpState();

// Every mouse state back to its start (the cursor's initialisation does it).
void ResetMouseInput();
