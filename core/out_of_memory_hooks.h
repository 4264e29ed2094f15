#pragma once

// What the out-of-memory handler asks of the display before it tells the user: the display fills it
// at start-up. An empty hook does nothing, which is what the foundation's own tests see.
struct OutOfMemoryHooks {
    // Leaves full screen, when it is on, so that the message can be seen.
    void (*leaveFullScreen)() = nullptr;
};
OutOfMemoryHooks& TheOutOfMemoryHooks();
