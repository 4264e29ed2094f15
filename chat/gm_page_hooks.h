#pragma once

// What the staff help queue asks of the packet handlers above it. They fill this at start-up; an
// empty hook does nothing.
struct GmPageHooks {
    // The player's state into the active shard session before the staff member moves.
    void (*saveShardSessionState)() = nullptr;
};
GmPageHooks& TheGmPageHooks();
