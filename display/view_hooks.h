#pragma once

// What the screen buffer and the display back end ask of the world view. The view fills these at
// start-up; an empty hook does nothing, or answers the base view size of 640 x 480.
struct DisplayViewHooks {
    void (*requestFullRedraw)() = nullptr;
    void (*clearFullRedrawPending)() = nullptr;
    int (*viewWidth)() = nullptr;
    int (*viewHeight)() = nullptr;
};
DisplayViewHooks& TheDisplayViewHooks();

// Clears the screen buffer and redraws the view whole at the next frame (when none is pending).
void RequestFullRedraw();
// Forgets a pending full redraw, so that the next request is carried out.
void ClearFullRedrawPending();
int GetViewWidth();
int GetViewHeight();
