#pragma once

#include <cstdint>

// What the cursor, the world view and the windows ask of the application's mouse input: the
// pointer's direction from the player, where the left button last went down and on what, and the
// war mode that colours the cursor. The shell fills these at start-up; an empty hook does nothing,
// or answers peace, no direction (-1), not near the view centre and no pressed object (0).
struct PointerInput {
    bool (*isPlayerInWarMode)() = nullptr;
    void (*resetMouseInput)() = nullptr;
    int (*getCursorDirection)(bool anywhere) = nullptr;
    bool (*isMouseNearViewCenter)() = nullptr;
    // The serial of the object under the pointer when the left button went down, 0 for none.
    uint32_t (*getMouseDownObjectSerial)() = nullptr;
    // Where the left button last went down, in screen pixels, for the windows that open at the
    // press point.
    void (*lastPressPosition)(int32_t& x, int32_t& y) = nullptr;
};
PointerInput& ThePointerInput();

// Empty, the point is (0, 0).
void LastPointerPressPosition(int32_t& x, int32_t& y);
