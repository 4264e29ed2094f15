#pragma once

// ScreenRingStart lives with the screen buffer, which reads it; the view moves it to scroll.
#include "display/screen_buffer.h"

// Clears the screen buffer and redraws the view whole at the next frame (when none is pending).
// The display declares both as its view hooks (display/view_hooks.h), which the view fills.
void RequestFullRedraw();
// Forgets a pending full redraw, so that the next request is carried out.
void ClearFullRedrawPending();
