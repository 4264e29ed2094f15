#pragma once

// The login screens show on a 640 x 480 display: the main menu sets the game area, the world view and
// the main window back to that size, rebuilt in full screen when that is on, and holds the window there.
void ResetDisplayToLoginSize();
// Logging out: the main window's client area back to 640 x 480 at (0, 0) unless in full screen, and the
// whole screen buffer cleared.
void ShrinkDisplayAfterLogout();
