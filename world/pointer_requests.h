#pragma once

class Gump;

// What the world model asks of the shell's pointer: where it stands against the view centre, which
// window holds it, and a text command that waits for the player to target with it. The shell fills
// these at start-up; an empty hook does nothing (or answers the value named beside it), which is
// what the world model's own tests see.
struct PointerRequests {
    // A text command that goes out at once (kind 0) or after the player targets a location (1) or an
    // object (2).
    void (*beginTargetedCommand)(const char* text, int kind, int id) = nullptr;
    // The window receives every pointer move and release until it lets go.
    void (*setMouseCapture)(Gump* gump) = nullptr;
    // Whether the pointer lies in the ellipse around the view centre.
    bool (*isMouseNearViewCenter)() = nullptr; // empty: true, walk rather than run
};
PointerRequests& ThePointerRequests();

// Whether the pointer lies near the view centre, where a walk does not turn into a run.
bool IsPointerNearViewCentre();
