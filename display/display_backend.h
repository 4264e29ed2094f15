#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/geometry.h"
#include "platform/display.h"

#include <cstdint>
#include <mutex>
#include <span>

// Puts the screen buffer on the screen, in the main window or in full screen, and switches
// between the two.
bool IsFullScreenActive();
void SwitchToFullScreenMode();
void SwitchToWindowedMode();
// Shows the finished frame with the cursor drawn into it.
void PresentFrame();
// Switches to full screen or back to the window, as the FullScreen option asks.
void SetFullScreen(bool on);
// Back to the window before the desktop's browser opens an address.
void LeaveFullScreen();

// The game area size the window gets back when full screen is left.
platform::Size WindowedSize();
// The full-screen mode for the FullScreenRes text: only the sizes the game area supports are used.
platform::Size FullScreenModeFor(const char* resolutionText);

// The screen as last presented: the buffer in screen order with the cursor drawn in. Empty before
// the first present.
Bitmap16View PresentedScreen();
// Shows the presented screen again, only the rectangles given (all of it for none).
void PresentScreenRects(std::span<const Rect> rects);

// Sizes the main window's client area. The window stays where the player or the window manager put
// it: the program never moves it.
void SetMainWindowClientSize(int32_t clientWidth, int32_t clientHeight);
void GetMainWindowPosition(int32_t& x, int32_t& y);

// Guards the display during a mode switch, the present and the cursor timer's removal.
std::recursive_mutex& DisplayLock();
