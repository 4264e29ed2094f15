#pragma once

#include "platform/events.h"

// What the cursor and the display back end ask of the application: the war mode, the mouse state
// and the main window. The shell fills these at start-up; an empty hook does nothing, or answers
// peace, no direction (-1) and not near the view centre.
struct DisplayShellHooks {
    bool (*isPlayerInWarMode)() = nullptr;
    void (*resetMouseInput)() = nullptr;
    int (*getCursorDirection)(bool anywhere) = nullptr;
    bool (*isMouseNearViewCenter)() = nullptr;
    void (*mainWindowProc)(const platform::Event& event) = nullptr;
    void (*sendFullScreenToggle)() = nullptr;
};
DisplayShellHooks& TheDisplayShellHooks();

// The shell's functions of the same names without the prefix.
bool ShellIsPlayerInWarMode();
void ShellResetMouseInput();
int ShellGetCursorDirection(bool anywhere);
bool ShellIsMouseNearViewCenter();
void ShellMainWindowProc(const platform::Event& event);
void ShellSendFullScreenToggle();
