#pragma once

#include "gfx/geometry.h"

// Window-list services the game tick calls.
void UpdateGumps();
// Repositions the overhead texts, damage numbers and name plates after the view scrolled.
void UpdateOverheadGumps();
// Composes every open window over the world in the rectangle (right and bottom exclusive); with
// present, shows the frame and puts the world pixels under the windows back.
void DrawGumps(int left, int top, int right, int bottom, bool present = true);
void PresentGumpRect(const Rect& rect);
