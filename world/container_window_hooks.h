#pragma once

class Container;
class DynamicObject;
class Gump;

// A container's contents changed, or the container goes: the window it keeps open on itself shows
// it. The game windows fill these at start-up; an empty hook does nothing (or answers the value
// named beside it).
struct ContainerWindowHooks {
    // The kind of window a container keeps open on itself.
    bool (*isSpellbookWindow)(const Gump* window) = nullptr;     // empty: false
    bool (*isBulletinBoardWindow)(const Gump* window) = nullptr; // empty: false
    bool (*isContainerWindow)(const Gump* window) = nullptr;     // empty: false
    void (*placeItemInContainerWindow)(Gump* window, DynamicObject* item) = nullptr;
    void (*rebuildSpellbookWindow)(Gump* window) = nullptr;
    // Every container window of the container redraws where the item was shown.
    void (*invalidateItemInContainerWindows)(const Container* container, const DynamicObject* item) = nullptr;
    // Destroys a container's window, clearing its parent's reference to it.
    void (*destroyContainerWindow)(Gump* window) = nullptr;
};
ContainerWindowHooks& TheContainerWindowHooks();
