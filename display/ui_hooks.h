#pragma once

// What the display back end asks of the window framework. The window framework fills this at
// start-up; an empty hook does nothing.
struct DisplayUiHooks {
    // The window framework's CreateGumpDrawingContext, after the game area changed size.
    void (*createGumpDrawingContext)() = nullptr;
};
DisplayUiHooks& TheDisplayUiHooks();
