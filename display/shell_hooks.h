#pragma once

#include "platform/events.h"

#include <cstdint>

// What the cursor and the display back end ask of the application: the war mode, the mouse state
// and the main window. The shell fills these at start-up; an empty hook does nothing, or answers
// peace, no direction (-1), not near the view centre and no pressed object (0).
// Each is the shell's function of the same name.
struct DisplayShellHooks {
    bool (*isPlayerInWarMode)() = nullptr;
    void (*resetMouseInput)() = nullptr;
    int (*getCursorDirection)(bool anywhere) = nullptr;
    bool (*isMouseNearViewCenter)() = nullptr;
    void (*mainWindowProc)(const platform::Event& event) = nullptr;
    void (*sendFullScreenToggle)() = nullptr;
    // The serial of the object under the pointer when the left button went down, 0 for none.
    uint32_t (*getMouseDownObjectSerial)() = nullptr;
};
DisplayShellHooks& TheDisplayShellHooks();
