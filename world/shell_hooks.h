#pragma once

class Gump;

// What the world model asks of the application shell: targeted text commands and the mouse
// capture. The shell fills these at start-up; an empty hook does nothing, which is what the world
// model's own tests see.
struct WorldShellHooks {
    // A text command that goes out at once (kind 0) or after the player targets a location (1) or an
    // object (2).
    void (*beginTargetedCommand)(const char* text, int kind, int id) = nullptr;
    // The window receives every pointer move and release until it lets go.
    void (*setMouseCapture)(Gump* gump) = nullptr;
};
WorldShellHooks& TheWorldShellHooks();
