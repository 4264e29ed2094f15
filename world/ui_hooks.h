#pragma once

#include <cstdint>

class Gump;
class WorldObject;

// What the world model asks of the window list when its objects change or end. The window framework
// fills these at start-up; an empty hook does nothing, which is what the world model's own tests see.
struct WorldUiHooks {
    // Closes a window as its destruction would.
    void (*destroyGump)(Gump* gump) = nullptr;
    // A window whose owner object is the object forgets it.
    void (*clearGumpOwnerIf)(Gump* gump, const WorldObject* object) = nullptr;
    // Destroys every window whose owner object is the object.
    void (*destroyGumpsOwnedBy)(const WorldObject* object) = nullptr;
    // Brings the window that shows the object to the front; false when none is open.
    bool (*bringObjectWindowToFront)(WorldObject* object) = nullptr; // empty: false
    // Opens the window of a gump id for the object (or raises the one that shows it).
    Gump* (*openGumpById)(WorldObject* object, int32_t gumpId) = nullptr; // empty: none
    // The window framework's UpdateOverheadGumps: overhead texts, damage numbers and name plates
    // follow the view after it moved.
    void (*updateOverheadGumps)() = nullptr;
};
WorldUiHooks& TheWorldUiHooks();
