#pragma once

#include <cstdint>

class Gump;
class WorldObject;

// What the world model asks of the window list when its objects change or end. The window framework
// fills these at start-up; an empty hook does nothing, which is what the world model's own tests see.
struct WorldUiHooks {
    void (*destroyGump)(Gump* gump) = nullptr;
    void (*clearGumpOwnerIf)(Gump* gump, const WorldObject* object) = nullptr;
    void (*destroyGumpsOwnedBy)(const WorldObject* object) = nullptr;
    bool (*bringObjectWindowToFront)(WorldObject* object) = nullptr;      // empty: false
    Gump* (*openGumpById)(WorldObject* object, int32_t gumpId) = nullptr; // empty: none
    void (*updateOverheadGumps)() = nullptr;
};
WorldUiHooks& TheWorldUiHooks();

// Closes a window as its destruction would.
void DestroyGump(Gump* gump);
// A window whose owner object is the object forgets it.
void ClearGumpOwnerIf(Gump* gump, const WorldObject* object);
// Destroys every window whose owner object is the object.
void DestroyGumpsOwnedBy(const WorldObject* object);
// Brings the window that shows the object to the front; false when none is open.
bool BringObjectWindowToFront(WorldObject* object);
// Opens the window of a gump id for the object (or raises the one that shows it).
Gump* OpenGumpForObject(WorldObject* object, int32_t gumpId);
// The window framework's UpdateOverheadGumps: overhead texts, damage numbers and name plates
// follow the view after it moved.
void UpdateOverheadGumpsAfterScroll();
