#pragma once

// Window-list services the game tick calls.
void UpdateGumps();
// Draws every open window over the rectangle (right and bottom exclusive).
void DrawGumps(int left, int top, int right, int bottom);
// The container reopen queue of the saved layout.
bool IsContainerReopenWaiting();
void ReopenNextSavedContainer();
