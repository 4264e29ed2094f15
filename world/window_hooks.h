#pragma once

#include "core/live_objects.h"

#include <cstdint>

class Container;
class DynamicObject;
class Gump;
class Mobile;
class StaticObject;

// What the world model asks of the game windows that show its objects. The windows fill these at
// start-up; an empty hook does nothing (or answers the value named beside it), which is what the
// world model's own tests see.
struct WorldWindowHooks {
    bool (*isSpellbookWindow)(const Gump* window) = nullptr;     // empty: false
    bool (*isBulletinBoardWindow)(const Gump* window) = nullptr; // empty: false
    bool (*isContainerWindow)(const Gump* window) = nullptr;     // empty: false
    void (*placeItemInContainerWindow)(Gump* window, DynamicObject* item) = nullptr;
    void (*rebuildSpellbookWindow)(Gump* window) = nullptr;
    void (*invalidateItemInContainerWindows)(const Container* container, const DynamicObject* item) = nullptr;
    void (*destroyContainerWindow)(Gump* window) = nullptr;

    void (*invalidatePaperdollsOf)(const Mobile* mobile) = nullptr;
    void (*rebuildRadar)() = nullptr;
    void (*refreshVendorStock)(const DynamicObject* vendor, uint32_t itemSerial) = nullptr;
    bool (*isPartyMember)(uint32_t serial) = nullptr;                          // empty: false
    uint32_t (*tradeWindowContainerSerial)(const Gump* tradeWindow) = nullptr; // empty: 0

    Weak<Gump> (*createOverheadText)(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                                     uint32_t value, bool keep) = nullptr; // empty: none
    uint32_t (*overheadTextValue)(const Gump* text) = nullptr;             // empty: 0
    void (*deleteOverheadText)(Gump* text) = nullptr;

    // The open window of the player's bank box, and container windows out of the player's reach.
    void (*closeBankBoxWindow)() = nullptr;
    void (*closeUnreachableContainerWindows)() = nullptr;
};
WorldWindowHooks& TheWorldWindowHooks();

// The kind of window a container keeps open on itself.
bool IsSpellbookWindow(const Gump* window);
bool IsBulletinBoardWindow(const Gump* window);
bool IsContainerWindow(const Gump* window);
void PlaceItemInContainerWindow(Gump* window, DynamicObject* item);
void RebuildSpellbookWindow(Gump* window);
// Every container window of the container redraws where the item was shown.
void InvalidateItemInContainerWindows(const Container* container, const DynamicObject* item);
// Destroys a container's window, clearing its parent's reference to it.
void DestroyContainerWindow(Gump* window);

// Every paperdoll window of the mobile redraws after an equipment change.
void InvalidatePaperdollsOf(const Mobile* mobile);
// The minimap rebuilds around the player when it is open.
void RebuildRadar();
// Every vendor window of the vendor lowers its quantities to the stock for the serial and redraws.
void RefreshVendorStock(const DynamicObject* vendor, uint32_t itemSerial);
// Whether the serial is one of the party's members.
bool IsPartyMember(uint32_t serial);
// The serial of the container a secure-trade window trades from.
uint32_t TradeWindowContainerSerial(const Gump* tradeWindow);

// The overhead text windows of world objects. value is what the text answers for its object
// serial; texts with value 0 are the object's to remove.
Weak<Gump> CreateOverheadText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                              uint32_t value, bool keep);
uint32_t OverheadTextValue(const Gump* text);
void DeleteOverheadText(Gump* text);

// Closes the open bank-box window.
void CloseBankBoxWindow();
// Closes every container window whose container the player can no longer reach.
void CloseUnreachableContainerWindows();
