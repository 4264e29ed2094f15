#pragma once

// What the display asks of the world view. The view fills these at start-up; an empty hook does
// nothing (or answers the value named beside it), which is what the display's own tests see.
// RequestFullRedraw and ClearFullRedrawPending (display/screen_ring.h) go through it too.
struct DisplayViewHooks {
    int (*viewWidth)() = nullptr;  // empty: 640
    int (*viewHeight)() = nullptr; // empty: 480
    void (*requestFullRedraw)() = nullptr;
    void (*clearFullRedrawPending)() = nullptr;
};
DisplayViewHooks& TheDisplayViewHooks();

// The size of the world view in the game area.
int GetViewWidth();
int GetViewHeight();
