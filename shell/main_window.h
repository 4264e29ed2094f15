#pragma once

#include "display/game_area.h"
#include "platform/display.h"

#include <cstdint>

inline constexpr char ProductTitle[] = "Tolvar Online";

// The main window: null until its first size notice, then fixed for the life of the process.
extern platform::Display* MainWindowHandle;
extern bool WindowResizable;
extern bool SystemCursorShown;
extern bool ModeSwitchInProgress;
extern int32_t KeyCaptureVirtualKey;
extern int32_t KeyCaptureFlags;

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
