#pragma once

#include <cstdint>

// What the game windows do when the player acts on the world: a double click on the player on foot
// opens the player's paperdoll, and a new context menu request closes the menu that is open and
// remembers the object asked about. The windows fill this at start-up; empty, nothing opens or
// closes.
struct WorldClickHooks {
    void (*playerDoubleClicked)() = nullptr;
    void (*contextMenuRequested)(uint32_t serial) = nullptr;
};
WorldClickHooks& TheWorldClickHooks();
