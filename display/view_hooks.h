#pragma once

// What the display asks of the world view. The view fills these at start-up; an empty hook does
// nothing (or answers the value named beside it), which is what the display's own tests see.
struct DisplayViewHooks {
    int (*viewWidth)() = nullptr;  // empty: 640
    int (*viewHeight)() = nullptr; // empty: 480
    // Clears the screen buffer and redraws the view whole at the next frame (when none is pending).
    void (*requestFullRedraw)() = nullptr;
    // Forgets a pending full redraw, so that the next request is carried out.
    void (*clearFullRedrawPending)() = nullptr;
};
DisplayViewHooks& TheDisplayViewHooks();

// The size of the world view in the game area.
int GetViewWidth();
int GetViewHeight();
