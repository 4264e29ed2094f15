#pragma once

#include "platform/display.h"

#include <cstdint>

inline constexpr char ProductTitle[] = "Tolvar Online";

struct MainWindowState {
    // Null until the window's first size notice, then fixed for the life of the process.
    platform::Display* handle = nullptr;
    bool resizable = true;
    bool systemCursorShown = true;
    bool modeSwitchInProgress = false;
    // The last key the options window's key-capture field took, for the binding it edits.
    int32_t keyCaptureVirtualKey = 0;
    int32_t keyCaptureFlags = 0;
};
MainWindowState& TheMainWindowState();

void CreateMainWindow();
// Destroys the main window; unless a display-mode switch is under way the program then ends.
void DestroyMainWindow();
// The window procedure over our own event records.
void MainWindowProc(const platform::Event& event);

void SetWindowTitle(const char* text);
void SendFullScreenToggle();

// The client size the window may take: with resizing allowed at least the view size, rounded up to
// a multiple of 4 and no larger than the screen; without it exactly the view size.
platform::Size ConstrainClientSize(platform::Size requested, bool resizable, platform::Size view,
                                   platform::Size screen);
