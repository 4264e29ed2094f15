#pragma once

// Redraws of the world view as a whole, which the view carries out at its next frame. The view
// fills these at start-up; an empty hook does nothing.
struct ViewRedraws {
    // Clears the screen buffer and redraws the view whole at the next frame (when none is pending).
    void (*requestFullRedraw)() = nullptr;
    // Forgets a pending full redraw, so that the next request is carried out.
    void (*clearFullRedrawPending)() = nullptr;
    // Drops the background picture and redraws the view whole.
    void (*resetViewBackground)() = nullptr;
};
ViewRedraws& TheViewRedraws();
