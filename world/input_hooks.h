#pragma once

// What walking asks of the shell's input. The shell fills it at start-up; an empty hook answers true
// (near the view centre: walk, not run), which is what the world model's own tests see.
struct WorldInputHooks {
    bool (*isMouseNearViewCenter)() = nullptr;
};
WorldInputHooks& TheWorldInputHooks();

// The shell's IsMouseNearViewCenter: whether the pointer lies in the ellipse around the view centre.
bool IsPointerNearViewCentre();
