#pragma once

// What walking asks of the shell's input. The shell fills these at start-up; an empty hook answers
// true for the pointer (near the view centre: walk, not run) and false for the key, which is what
// the world model's own tests see.
struct WorldInputHooks {
    bool (*isMouseNearViewCenter)() = nullptr;
    // Ctrl as it was at the last key press that reached the macro bindings.
    bool (*wasCtrlDownAtLastKey)() = nullptr;
};
WorldInputHooks& TheWorldInputHooks();

// The shell's IsMouseNearViewCenter: whether the pointer lies in the ellipse around the view centre.
bool IsPointerNearViewCentre();
// The keyboard's run state.
bool IsKeyboardRunning();
