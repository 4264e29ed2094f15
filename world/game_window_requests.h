#pragma once

#include <cstdint>

class Container;
class DynamicObject;
class Gump;
class WorldObject;

// What the world model asks of the windows that show its objects: the window list, the container
// windows, the windows that follow a lifted item, secure trade, spellbooks and the mahjong table.
// The floors that own those windows fill it at start-up; an empty hook does nothing (or answers the
// value named beside it), which is what the world model's own tests see.
struct GameWindowRequests {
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

    // The window that follows the pointer with the lifted item; it reads the world model's
    // LiftedItemState and becomes the dragged-object window.
    void (*createDragWindow)() = nullptr;
    // The amount window a lift opened follows the pointer by its centre until the button is released.
    void (*followPointerWithAmountWindow)(Gump* window) = nullptr;

    // The serial of the container a secure-trade window trades from.
    uint32_t (*tradeWindowContainerSerial)(const Gump* tradeWindow) = nullptr; // empty: 0

    // The kind of spellbook a graphic shows, 0 for none.
    int32_t (*spellbookType)(uint16_t graphic) = nullptr; // empty: 0
    // A new spellbook object, linked into the server object list; null when there is none to make.
    Container* (*createSpellbook)(uint32_t serial, uint16_t graphic,
                                  int8_t increment) = nullptr; // empty: none

    // Closes the mahjong table window when it is bound to the object of that serial.
    void (*closeMahjongTableOf)(uint32_t serial) = nullptr;
};
GameWindowRequests& TheGameWindowRequests();
